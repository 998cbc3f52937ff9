// Quorana's recovery copy of unsaved notes, for texts of growing size:
//  - how long after the change the copy is on disk (the quiet time of the
//    typing plus the write on the worker thread);
//  - the longest the user-interface thread was kept from its events in that
//    time, beside the same measure while nothing is written: what a
//    keystroke could have waited.
// Run headless: QT_QPA_PLATFORM=offscreen quorana_recovery_copy_bench
#include "frm_main.h"
#include "memo.h"
#include "recovery_copies.h"

#include "platform/recording_dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {
// Turns the event loop with a 1 ms tick until `done` (checked at each tick)
// holds; returns the longest gap between ticks, in milliseconds.
double longestGapUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 longest = 0;
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
        if (done())
            loop.quit();
    });
    tick.start();
    loop.exec();
    return longest / 1e6;
}

QString notesOf(qsizetype bytes)
{
    const QString line = QStringLiteral("00:12:34 - Åsa läser högt, vi lyssnar på uttalet av ä och ö.\n");
    QString text;
    text.reserve(bytes + line.size());
    while (text.size() < bytes)
        text += line;
    return text;
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorana");
    platform::RecordingDialogs dialogs; // a box would block a headless run
    std::printf("recovery copies in %s\n", qPrintable(RecoveryCopies::folder()));
    for (const qsizetype size : {qsizetype(10'000), qsizetype(1'000'000), qsizetype(4'000'000)}) {
        TfrmMain form({});
        const QString copy = form.recoveryCopies().ownCopyPath();
        const QString text = notesOf(size);
        QElapsedTimer sinceIdle;
        sinceIdle.start();
        const double idleGap = longestGapUntil([&] { return sinceIdle.elapsed() >= 1000; });

        form.Memo1->setText(text); // a change, as a paste would make
        QElapsedTimer sinceChange;
        sinceChange.start();
        const double writingGap = longestGapUntil([&] { return QFile::exists(copy); });
        const double onDiskMs = sinceChange.nsecsElapsed() / 1e6;
        std::printf("%8lld characters: copy on disk %.0f ms after the change; longest wait for events "
                    "%.1f ms while it was made, %.1f ms while idle\n",
                    static_cast<long long>(text.size()), onDiskMs, writingGap, idleGap);
        form.New1Click(); // given up: the copy goes
        form.recoveryCopies().finishPending();
    }
    return 0;
}
