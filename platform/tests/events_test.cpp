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

    // A box rises above a window that stays on top (the splash over the game
    // window) and takes the keyboard: it belongs to that window and stays on
    // top itself, whichever window is active.
    void aBoxShowsAboveAWindowThatStaysOnTop_data()
    {
        QTest::addColumn<bool>("activeWindowBehind");
        QTest::newRow("another window active") << true;
        QTest::newRow("no window active yet") << false;
    }

    void aBoxShowsAboveAWindowThatStaysOnTop()
    {
        QFETCH(bool, activeWindowBehind);
        QWidget game;
        if (activeWindowBehind) {
            game.resize(300, 200);
            game.show();
            game.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&game));
        }
        QWidget splash(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        splash.resize(200, 100);
        splash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));

        QWidget* owner = nullptr;
        bool onTop = false;
        bool active = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box || !box->isVisible() || QApplication::activeWindow() != box)
                return;
            owner = box->parentWidget();
            onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            active = true;
            box->close();
        });
        poll.start(10);
        // Should the box never become active, a later pass closes it all the same.
        QTimer::singleShot(20000, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        dialogs().box(BoxKind::Information, "Zorvell99", "Har Du ett bra Ljudkort för MIDI-musik?", Buttons::YesNo);
        poll.stop();
        QVERIFY(active);
        QCOMPARE(owner, &splash);
        QVERIFY(onTop);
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

    void timerRestartsOnlyOnADifferentInterval()
    {
        Timer timer(200);
        int ticks = 0;
        timer.onTimer = [&] { ++ticks; };
        timer.setEnabled(true);
        QTest::qWait(120);
        timer.setInterval(200); // same value: the running count goes on
        QTRY_COMPARE_WITH_TIMEOUT(ticks, 1, 150);
        timer.setEnabled(false);

        ticks = 0;
        timer.setInterval(150);
        timer.setEnabled(true);
        QTest::qWait(100);
        timer.setInterval(300); // different value: a fresh count of 300
        QTest::qWait(120);
        QCOMPARE(ticks, 0);
        QTRY_COMPARE_WITH_TIMEOUT(ticks, 1, 250);
        timer.setEnabled(false);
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
        QVERIFY(ticks >= 3);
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
