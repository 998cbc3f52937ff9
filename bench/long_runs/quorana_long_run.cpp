// Quorana over many cycles on the real window and the real sound system (the
// silent driver keeps time without a sound card): each cycle opens a notes
// file that links a sound file (WAV, MP3 and MIDI in turn), double-clicks a stamp
// and lets it play until the position moves, goes back ten seconds, stops,
// plays on, marks a stamp and saves the notes under another name. Prints memory and descriptors as it goes.
// Run: QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy quorana_long_run [cycles=500] [every=50]
#include "frm_main.h"
#include "process_figures.h"
#include "test_signal.h"

#include "platform/recording_dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QThread>
#include <cstdlib>

namespace {
void doubleClickLine(TfrmMain& form, int line)
{
    const QTextBlock block = form.Memo1->document()->findBlockByNumber(line);
    QTextCursor at(block);
    at.setPosition(block.position() + 1);
    form.Memo1->selectRunAt(at);
    form.Memo1DblClick();
}

// Twenty seconds of one note held, in a standard MIDI file.
void writeMidi(const QString& path)
{
    const QByteArray track = QByteArray::fromHex("00c000"         // program 0
                                                 "00903c64"       // note on
                                                 "819600803c40"   // 19200 ticks (20 s) later: off
                                                 "00ff2f00");     // end of track
    QByteArray file = QByteArray::fromHex("4d546864000000060000000101e0"); // one track, 480 per beat
    file += "MTrk";
    for (int shift : {24, 16, 8, 0})
        file += char(quint32(track.size()) >> shift);
    file += track;
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(file);
}

// Until the player has moved on from `from`, or a few seconds have gone.
void playAWhile(TfrmMain& form, std::int32_t from)
{
    QElapsedTimer waited;
    waited.start();
    while (form.MediaPlayer1.position() <= from + 50 && waited.elapsed() < 5000) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
}
} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorana"));
    const long cycles = argc > 1 ? std::atol(argv[1]) : 500;
    const long every = argc > 2 ? std::max(1L, std::atol(argv[2])) : 50;
    QTemporaryDir dir;
    platform::RecordingDialogs dialogs; // a box would stop a headless run

    const QString sounds[] = {dir.filePath(QStringLiteral("lektion.wav")), dir.filePath(QStringLiteral("lektion.mp3")),
                              dir.filePath(QStringLiteral("lektion.mid"))};
    writeSignal(sounds[0], SignalKind::Wav, 60);
    writeSignal(sounds[1], SignalKind::Mp3Variable, 60);
    writeMidi(sounds[2]);
    QString notes[3];
    for (int k = 0; k < 3; ++k) {
        notes[k] = dir.filePath(QStringLiteral("lektion%1.txt").arg(k));
        QFile f(notes[k]);
        f.open(QIODevice::WriteOnly);
        // The music lasts twenty seconds: its stamps lie within that.
        const QString stamps = k == 2 ? "00:00:00 - ett\r\n00:00:05 - två\r\n00:00:09 - tre\r\n"
                                      : "00:00:12 - ett\r\n00:00:31 - två\r\n00:00:47 - tre\r\n";
        f.write(("LJUDFIL=" + sounds[k] + "\r\n" + stamps).toLatin1());
    }
    const QString saved = dir.filePath(QStringLiteral("sparad.txt"));

    TfrmMain form({});
    form.show();
    form.FormActivate();

    std::printf("Quorana, %ld load-play-seek-save cycles on the real sound system\n", cycles);
    LongRunLog log("cycles", cycles, every, clock);
    for (long i = 1; i <= cycles; ++i) {
        form.LoadTextFile(notes[i % 3]);
        doubleClickLine(form, 1 + int(i % 3));
        playAWhile(form, form.MediaPlayer1.position());
        form.cmdRepeatLastSecsClick();
        playAWhile(form, form.MediaPlayer1.position());
        form.cmdStopClick();
        form.cmdPlayClick();
        form.cmdMarkClick();
        form.cmdStopClick();
        form.SaveTextFile(saved);
        QCoreApplication::processEvents();
        // The first three show what the first MP3, MIDI and WAV each bring in.
        if (i <= 3 || i % every == 0 || i == cycles)
            log.row(i);
    }
    log.printGrowth(cycles);
    for (const QString& text : dialogs.texts())
        std::printf("box: %s\n", qPrintable(text));
    return 0;
}
