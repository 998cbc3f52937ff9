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
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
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

    // The file dialogs leave no settings of Qt's behind (a QtProject.conf).
    void theFileDialogsWriteNoSettings()
    {
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        for (bool save : {false, true}) {
            QTimer::singleShot(0, [] {
                if (auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
                    dlg->reject();
            });
            const FileDialogRequest request{"Titel", "Alla filer|*.*", QString(), QDir::tempPath(), QString()};
            QVERIFY(!(save ? dialogs().saveFile(request) : dialogs().openFile(request)));
        }
        QCOMPARE(QDir(config.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        qunsetenv("XDG_CONFIG_HOME");
    }

    // A short message's box is wide enough for its caption beside the title
    // bar's buttons: "Textfil "" hittas ej!" under the caption "Quorana".
    void aShortMessagesBoxShowsItsWholeCaption()
    {
        int width = 0;
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                width = box->width();
                box->accept();
            }
        });
        dialogs().box(BoxKind::Plain, "Quorana", "Textfil \"\" hittas ej!", Buttons::Ok);
        QFont captionFont = QApplication::font();
        captionFont.setBold(true);
        QVERIFY2(width >= QFontMetrics(captionFont).horizontalAdvance("Quorana") + 100, qPrintable(QString::number(width)));
    }

    // The real boxes give what the recorder may be scripted with: a question
    // closed with the title bar's X or Escape answers Nej, an OK box Ok, and
    // a question that tells closing from Nej answers Closed, its Nej No.
    void aBoxClosedWithoutItsButtonsKeepsThingsAsTheyAre_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("answer");
        QTest::newRow("Ja") << int(Buttons::YesNo) << "&Ja" << int(Answer::Yes);
        QTest::newRow("Nej") << int(Buttons::YesNo) << "&Nej" << int(Answer::No);
        QTest::newRow("question, Escape") << int(Buttons::YesNo) << "escape" << int(Answer::No);
        QTest::newRow("question, title bar X") << int(Buttons::YesNo) << "close" << int(Answer::No);
        QTest::newRow("OK box, Escape") << int(Buttons::Ok) << "escape" << int(Answer::Ok);
        QTest::newRow("OK box, title bar X") << int(Buttons::Ok) << "close" << int(Answer::Ok);
        QTest::newRow("closable question, Ja") << int(Buttons::YesNoOrClose) << "&Ja" << int(Answer::Yes);
        QTest::newRow("closable question, Nej") << int(Buttons::YesNoOrClose) << "&Nej" << int(Answer::No);
        QTest::newRow("closable question, Escape") << int(Buttons::YesNoOrClose) << "escape" << int(Answer::Closed);
        QTest::newRow("closable question, title bar X") << int(Buttons::YesNoOrClose) << "close" << int(Answer::Closed);
    }

    void aBoxClosedWithoutItsButtonsKeepsThingsAsTheyAre()
    {
        QFETCH(int, buttons);
        QFETCH(QString, action);
        QFETCH(int, answer);
        bool acted = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || acted)
                return;
            acted = true;
            if (action == "escape") {
                // Where a key goes: to the button that has the focus, on to the box.
                QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Escape);
            } else if (action == "close") {
                box->close();
            } else {
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == action)
                        b->click();
            }
        });
        poll.start(10);
        const Answer got = dialogs().box(BoxKind::Confirmation, "Titel", "Ej sparad - vill du avsluta i alla fall?",
                                         Buttons(buttons));
        QVERIFY(acted);
        QCOMPARE(int(got), answer);
    }

    // What the real box shows: its label's text and how the label reads it.
    // Message texts quote file names and stamps the user wrote, so nothing
    // in them may turn into markup or an access letter.
    void messageBoxesShowTheirTextExactly_data()
    {
        QTest::addColumn<bool>("accessLetters");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("format");
        const QString ampersand = "Textfil \"Tal & hörförståelse.txt\" hittas ej!";
        const QString tags = "Förväntat hh:mm:ss/mm:ss - ej: \"<b>12:3x</b>\"";
        const QString doubled = "Ljudfil \"a&&b&c.wav\" hittas ej!";
        const QString lines = "12\n3 & <i>4</i>";
        QTest::newRow("ampersand") << false << ampersand << ampersand << int(Qt::PlainText);
        QTest::newRow("tags") << false << tags << tags << int(Qt::PlainText);
        QTest::newRow("doubled ampersand") << false << doubled << doubled << int(Qt::PlainText);
        QTest::newRow("two lines") << false << lines << lines << int(Qt::PlainText);
        QTest::newRow("access letters") << true << "Välj: '&Hjälp' & '&Om' <b>"
                                        << "<qt>Välj: '<u>H</u>jälp' <u> </u>'<u>O</u>m' &lt;b&gt;</qt>" << int(Qt::RichText);
    }

    void messageBoxesShowTheirTextExactly()
    {
        QFETCH(bool, accessLetters);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(int, format);
        QString seen;
        int seenFormat = -1;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (const auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
                seen = label->text();
                seenFormat = label->textFormat();
            }
            box->done(0);
        });
        poll.start();
        if (accessLetters)
            dialogs().accessLetterBox(BoxKind::Information, "Titel", text, Buttons::Ok);
        else
            dialogs().box(BoxKind::Plain, "Titel", text, Buttons::Ok);
        QCOMPARE(seen, shown);
        QCOMPARE(seenFormat, format);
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

    // A resting timer stays enabled but does not tick until wake() or
    // switching it on again, and a new interval does not end the rest.
    void aRestingTimerTicksOnlyOnceWoken()
    {
        Timer timer(20);
        int ticks = 0;
        timer.onTimer = [&] { ++ticks; };
        timer.setEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 1, 30000);
        timer.rest();
        QVERIFY(timer.enabled());
        QVERIFY(timer.resting());
        timer.setInterval(30);
        const int rested = ticks;
        QTest::qWait(150); // a resting timer stays quiet, however long
        QCOMPARE(ticks, rested);

        timer.wake();
        QVERIFY(!timer.resting());
        QTRY_VERIFY_WITH_TIMEOUT(ticks > rested, 30000);

        timer.rest();
        timer.setEnabled(false);
        timer.wake(); // not enabled: nothing to wake
        const int off = ticks;
        QTest::qWait(100);
        QCOMPARE(ticks, off);
        timer.rest();
        timer.setEnabled(true); // switching on ends a rest
        QTRY_VERIFY_WITH_TIMEOUT(ticks > off, 30000);
    }

    // Woken, a timer ticks in step with its count, as if it had never
    // rested; switched on, it counts afresh.
    void aWokenTimerTicksInStepWithItsCount()
    {
        Timer timer(10000);
        timer.setEnabled(true);
        QElapsedTimer since; // started after the timer's count: never ahead of it
        since.start();
        timer.rest();
        QCOMPARE(timer.msToNextTick(), -1);
        while (since.elapsed() < 1500)
            QTest::qWait(int(1500 - since.elapsed()));
        QCOMPARE(timer.wake(), 0); // none fell due
        const int left = timer.msToNextTick();
        QVERIFY2(left >= 0 && left <= 10000 - 1500, qPrintable(QString::number(left)));

        timer.rest();
        timer.setEnabled(true);
        QVERIFY2(timer.msToNextTick() > 10000 - 1500, qPrintable(QString::number(timer.msToNextTick())));

        // The ticks that fell due while it rested are told.
        Timer quick(100);
        QElapsedTimer outer; // started before the count: never behind it
        outer.start();
        quick.setEnabled(true);
        QElapsedTimer rested;
        rested.start();
        quick.rest();
        while (rested.elapsed() < 350)
            QTest::qWait(int(350 - rested.elapsed()));
        const int missed = quick.wake();
        const qint64 most = outer.elapsed() / 100;
        QVERIFY2(missed >= 3 && missed <= most, qPrintable(QStringLiteral("%1 of at most %2").arg(missed).arg(most)));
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
