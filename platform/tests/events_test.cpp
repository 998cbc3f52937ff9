#include "platform/delay.h"
#include "platform/error.h"
#include "platform/guard.h"
#include "platform/recording_dialogs.h"
#include "platform/services.h"
#include "platform/timer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QTest>
#include <QTimer>

using namespace platform;

class EventsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { resetServices(); }

    // The real file dialogs speak Swedish, also where Qt's own Swedish texts
    // have a gap ("Look in:").
    void theFileDialogsAreSwedish()
    {
        for (bool save : {false, true}) {
            QStringList seen;
            QTimer::singleShot(0, [&] {
                if (auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                    for (auto label : {QFileDialog::LookIn, QFileDialog::Accept, QFileDialog::Reject})
                        seen << dlg->labelText(label);
                    dlg->reject();
                }
            });
            const FileDialogRequest request{"Titel", "Alla filer|*.*", QString(), QDir::tempPath(), QString()};
            QVERIFY(!(save ? dialogs().saveFile(request) : dialogs().openFile(request)));
            QCOMPARE(seen, (QStringList{"Leta i:", save ? "&Spara" : "Ö&ppna", "Avbryt"}));
        }
    }

    void guardShowsTheErrorBoxAndGoesOn()
    {
        RecordingDialogs dialogs;
        QCoreApplication::setApplicationName("Zorvell99");
        QVERIFY(!guarded([] { throw Error("Unable to write to ZORVELL.INI"); }));
        QVERIFY(!guarded([] { throw Error("Already a sentence."); }));
        QVERIFY(guarded([] {}));
        QCOMPARE(dialogs.shown.size(), size_t(2));
        QCOMPARE(dialogs.shown[0].kind, BoxKind::Error);
        QCOMPARE(dialogs.shown[0].title, QString("Zorvell99"));
        QCOMPARE(dialogs.shown[0].text, QString("Unable to write to ZORVELL.INI."));
        QCOMPARE(dialogs.shown[1].text, QString("Already a sentence."));
    }

    // Told apart by which of two timers ticks first: due timers tick in the
    // order they fall due, however late a busy machine delivers them. `a`
    // counts from the start, then `b` starts, and `a` is given an interval:
    // a running count ticks first, a fresh one after `b`.
    void timerRestartsOnlyOnADifferentInterval_data()
    {
        QTest::addColumn<int>("newInterval");
        QTest::addColumn<QString>("order");
        QTest::newRow("same interval: the count goes on") << 1000 << "ab";
        QTest::newRow("different interval: a fresh count") << 1100 << "ba";
    }
    void timerRestartsOnlyOnADifferentInterval()
    {
        QFETCH(int, newInterval);
        QFETCH(QString, order);
        for (;;) {
            QString ticks;
            Timer a(1000);
            Timer b(900);
            a.onTimer = [&] { ticks += 'a'; a.setEnabled(false); };
            b.onTimer = [&] { ticks += 'b'; b.setEnabled(false); };
            a.setEnabled(true);
            QTest::qWait(300);
            // `b` falls due 1200 ms or more after `a` began, between the two
            // counts `a` can have. A machine stalled past `a`'s first tick
            // tries again.
            if (!ticks.isEmpty())
                continue;
            b.setEnabled(true);
            a.setInterval(newInterval);
            QTRY_COMPARE_WITH_TIMEOUT(ticks.size(), 2, 30000);
            QCOMPARE(ticks, order);
            return;
        }
    }

    void timerTicksThroughTheEventLoop()
    {
        Timer timer(20);
        int ticks = 0;
        timer.onTimer = [&] { ++ticks; };
        timer.setEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 2, 30000);
        timer.setEnabled(false);
        const int stopped = ticks;
        QTest::qWait(100); // a switched-off timer stays quiet, however long
        QCOMPARE(ticks, stopped);
    }

    void timerHandlerErrorsAreGuarded()
    {
        RecordingDialogs dialogs;
        Timer timer(10);
        timer.onTimer = [] { throw Error("boom"); };
        timer.fire();
        QCOMPARE(dialogs.texts(), QStringList({"boom."}));
    }

    void delayZeroProcessesPendingEventsOnce()
    {
        bool ran = false;
        QTimer::singleShot(0, [&] { ran = true; });
        delay(0);
        QVERIFY(ran);
    }

    void delayRunsEventsAndWaitsTheTime()
    {
        int ticks = 0;
        Timer t(20);
        t.onTimer = [&] { ++ticks; };
        t.setEnabled(true);
        QElapsedTimer clock;
        clock.start();
        delay(200);
        QVERIFY(clock.elapsed() >= 195);
        QVERIFY(ticks >= 1); // however few a busy machine lets through
    }

    void delaySurvivesTheCounterWrapping()
    {
        // A counter 100 ms below its top, advancing 25 ms per read.
        std::uint32_t now = 0xFFFFFFFFu - 100;
        services().tickCount = [&] { return now += 25; };
        QElapsedTimer clock;
        clock.start();
        delay(300);
        const auto elapsedByCounter = static_cast<std::int32_t>(now - (0xFFFFFFFFu - 75));
        QVERIFY(elapsedByCounter >= 300);
        QVERIFY(clock.elapsed() < 5000);
    }
};

QTEST_MAIN(EventsTest)
#include "events_test.moc"
