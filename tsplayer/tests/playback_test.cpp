// Playback from the main window: loading a sound, the link line, playing
// from positions, the back step, double-clicked stamps and the mark command.
#include "quorana_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTextBlock>
#include <QTextCursor>

using Op = platform::RecordingMediaBackend::Op;
using platform::BoxKind;
using platform::PlayerMode;

// Drives a real main window through its methods, buttons, keys and clicks, and judges it by the
// dialogs shown, the player's mode and position, and the operations the sound backend recorded.
// Most tests put a recording in place with loadLesson, act, then compare. The play time moves on
// in these tests when Timer1 is fired by hand, so a test fires it wherever it expects a new time
// in the field. Each test builds its own fixture and shares no window with the others, but the
// clipboard belongs to the whole process.
class PlaybackTest : public QObject {
    Q_OBJECT

    const QString outside = "Angiven tid utanför inspelninges längd!";

    // A window holding a ten-minute sound and the given notes.
    static void loadLesson(QuoranaFixture& f, const QString& notes, std::int32_t lengthMs = 600000)
    {
        // Creates the file and gives the backend its length under that path, so it has to come
        // before the notes that link to it are loaded.
        const QString wav = f.soundFile("lektion.wav", lengthMs);
        f.form->LoadTextFile(f.put("lektion.txt", ("LJUDFIL=" + wav + "\n" + notes).toLatin1()));
        // A failure here leaves this helper only: it is recorded against the running test, but the
        // caller goes on with its next line.
        QVERIFY(f.dialogs.shown.empty());
        // Drops what loading recorded, so that later counts of Play and the last Seek come from
        // the test's own actions. Without it lastSeek could not be trusted to give -1 for "never
        // moved".
        f.sound.clear();
    }

private slots:
    void initTestCase()
    {
        QApplication::setApplicationName("Quorana");
        // Relative names, such as the old link gammal.wav, resolve in the temporary folder from
        // here on.
        QDir::setCurrent(QDir::tempPath());
    }

    void loadingShowsTheLengthAndWritesTheLink_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after"); // %1: the sound's name
        QTest::newRow("empty text") << "" << "LJUDFIL=%1\n";
        QTest::newRow("no marker") << "rad 1\nrad 2" << "LJUDFIL=%1\nrad 1\nrad 2";
        QTest::newRow("link replaced") << "LJUDFIL=gammal.wav\nrad 2" << "LJUDFIL=%1\nrad 2";
        // The marker counts in the middle of a line too, and the whole line goes, the leading "x "
        // included. The new link ends in a line break even though the old text had none.
        QTest::newRow("link as only line") << "x LJUDFIL=gammal.wav" << "LJUDFIL=%1\n";
    }

    void loadingShowsTheLengthAndWritesTheLink()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QuoranaFixture f;
        f.form->Memo1->setText(before, false);
        // 3725999 ms is 1 h 2 min 5.999 s. The expected 01:02:05 shows that the part of a second
        // is cut off, not rounded up to 06.
        const QString wav = f.soundFile("b.wav", 3725999);
        QVERIFY(!f.form->Timer1.enabled());
        f.form->LoadSoundFile(wav);
        QVERIFY(f.dialogs.shown.empty());
        QCOMPARE(f.form->Memo1->text(), after.arg(wav));
        QVERIFY(f.form->FModified);
        QCOMPARE(f.form->edtTotalTime->text(), "01:02:05");
        // Loading leaves the play time blank; the first tick fills it.
        QCOMPARE(f.form->edtPlayTime->text(), QString());
        QVERIFY(f.form->Timer1.enabled());
        QCOMPARE(f.form->MediaPlayer1.mode(), PlayerMode::Stopped);
    }

    void aSoundThatFailsToOpenLeavesTheRest()
    {
        QuoranaFixture f;
        loadLesson(f, "00:15");
        const QString before = f.form->Memo1->text();
        const QString broken = f.put("trasig.wav", "inte ljud");
        // The file exists, so the load gets past the check for a missing file and fails in the
        // open itself. The backend's own text is not what the user sees; the dialog names the file
        // instead.
        f.sound.openFailures[broken] = "Filen kan inte spelas";
        f.form->LoadSoundFile(broken);
        QCOMPARE(f.dialogs.texts(), QStringList{"Kan ej ladda ljudfil \"" + broken + "\" - fil korrupt?"});
        QCOMPARE(f.form->Memo1->text(), before);
        // Still the length of the recording loaded before, 600000 ms: the failed load does not
        // write over it.
        QCOMPARE(f.form->edtTotalTime->text(), "00:10:00");
        QCOMPARE(f.form->edtPlayTime->text(), QString());
        // The busy colour must be gone after a failure as well as after a success.
        QCOMPARE(f.form->edtPlayTime->palette().color(QPalette::Base), f.form->palette().color(QPalette::Base));
        QVERIFY(f.form->Timer1.enabled());
        // No position to show: the tick leaves the field alone.
        f.form->Timer1.fire();
        QCOMPARE(f.form->edtPlayTime->text(), QString());
        QCOMPARE(f.dialogs.shown.size(), size_t(1));

        // No file is put under this name, so the other message is expected, the one for a file
        // that is not found.
        f.form->LoadSoundFile(f.path("saknas.wav"));
        QCOMPARE(f.dialogs.texts().last(), "Ljudfil \"" + f.path("saknas.wav") + "\" hittas ej!");
    }

    void playsFromTheCheckedPosition_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<bool>("plays");
        QTest::newRow("start") << qint64(0) << true;
        QTest::newRow("inside") << qint64(130000) << true;
        // The length itself is still accepted; one millisecond more, in the next row, is not.
        QTest::newRow("equal to the length") << qint64(600000) << true;
        QTest::newRow("just beyond") << qint64(600001) << false;
        QTest::newRow("negative") << qint64(-1) << false;
        // Widened before the multiplication, because 3,600,000,000 does not fit in a 32-bit int.
        QTest::newRow("1000 hours") << qint64(3600000) * 1000 << false;
    }

    void playsFromTheCheckedPosition()
    {
        QFETCH(qint64, ms);
        QFETCH(bool, plays);
        QuoranaFixture f;
        loadLesson(f, "");
        f.form->PlayFrom(ms);
        QCOMPARE(f.dialogs.texts(), plays ? QStringList() : QStringList{outside});
        // A refused position must not reach the player at all, so there is no Play and the mode
        // stays Stopped.
        QCOMPARE(f.count(Op::Play), plays ? 1 : 0);
        QCOMPARE(f.form->MediaPlayer1.mode(), plays ? PlayerMode::Playing : PlayerMode::Stopped);
        if (plays && ms < 600000)
            QCOMPARE(f.form->MediaPlayer1.position(), std::int32_t(ms));
        if (plays && ms == 600000) // at the end, play starts over
            QCOMPARE(f.form->MediaPlayer1.position(), 0);
        QCOMPARE(f.form->edtPlayTime->text(), QString());
    }

    void stepsBackTenSeconds_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("to");
        // 7000 - 10000 would be -3000, so the step stops at the start of the recording.
        QTest::newRow("at 7 s") << 7000 << 0;
        QTest::newRow("at 60 s") << 60000 << 50000;
        // The step is exact to the millisecond, 61700 - 10000 = 51700, and does not snap to a
        // whole second.
        QTest::newRow("at 61.7 s") << 61700 << 51700;
        QTest::newRow("at exactly 10 s") << 10000 << 0;
    }

    void stepsBackTenSeconds()
    {
        QFETCH(int, at);
        QFETCH(int, to);
        QuoranaFixture f;
        loadLesson(f, "");
        f.form->PlayFrom(at);
        // Forgets the seek made by PlayFrom, so lastSeek below can only report the button's own.
        // With nothing recorded it gives -1, which also tells a missing seek from a seek to 0.
        f.sound.clear();
        QTest::mouseClick(f.form->cmdRepeatLastSecs, Qt::LeftButton);
        QVERIFY(f.dialogs.shown.empty());
        QCOMPARE(f.lastSeek(), to);
        QCOMPARE(f.form->MediaPlayer1.mode(), PlayerMode::Playing);
        QCOMPARE(f.form->MediaPlayer1.position(), to);
    }

    void playAfterTheEndStartsAgain()
    {
        QuoranaFixture f;
        loadLesson(f, "", 5000);
        f.form->PlayFrom(0);
        // Leaves the player standing at the end, position 5000, from where the play button has to
        // go back to 0.
        f.sound.finish("MediaPlayer1");
        QCOMPARE(f.form->MediaPlayer1.position(), 5000);
        QTest::mouseClick(f.form->cmdPlay, Qt::LeftButton);
        QVERIFY(f.dialogs.shown.empty());
        QCOMPARE(f.form->MediaPlayer1.mode(), PlayerMode::Playing);
        QCOMPARE(f.form->MediaPlayer1.position(), 0);
    }

    void doubleClickedStampsPlay_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<int>("seek");      // -1: nothing plays
        QTest::addColumn<QString>("message");
        QTest::newRow("hh:mm:ss") << "00:02:10 - Anna" << "00:02:10" << 130000 << "";
        // The parentheses belong to the selected text but not to the time: (00:00:15) is read as
        // 15 s, 15000 ms.
        QTest::newRow("in parentheses") << "se (00:00:15) här" << "(00:00:15)" << 15000 << "";
        QTest::newRow("after a tab") << "x\t01:30\ty" << "01:30" << 90000 << "";
        // A valid mm:ss, but 12 * 60 + 35 = 755 s lies beyond the 600 s of the recording, so the
        // range message shows and not the format one.
        QTest::newRow("beyond ten minutes") << "12:35 - sent" << "12:35" << -1 << outside;
        QTest::newRow("1000 hours") << "1000:00:00" << "1000:00:00" << -1 << outside;
        QTest::newRow("a word") << "Hej då" << "Hej" << -1 << "Skall vara \"hh:mm:ss\" eller \"mm:ss\", inte \"Hej\".";
    }

    void doubleClickedStampsPlay()
    {
        QFETCH(QString, notes);
        QFETCH(QString, stamp);
        QFETCH(int, seek);
        QFETCH(QString, message);
        QuoranaFixture f;
        loadLesson(f, notes);
        f.doubleClick(stamp);
        QCOMPARE(f.form->Memo1->selectedText(), stamp);
        QCOMPARE(f.dialogs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (message.startsWith("Skall"))
            QCOMPARE(f.dialogs.shown[0].kind, BoxKind::Error);
        // The -1 in the data is the value lastSeek gives when no seek was recorded, so refused
        // stamps are checked by the same line.
        QCOMPARE(f.lastSeek(), seek);
        QCOMPARE(f.count(Op::Play), seek >= 0 ? 1 : 0);
    }

    // The total-time field takes typing; a pasted column of times keeps its
    // first line, as a one-line field shows.
    void aMultiLinePasteIntoTheTotalTimeKeepsItsFirstLine()
    {
        QuoranaFixture f;
        QLineEdit* total = f.form->edtTotalTime;
        QGuiApplication::clipboard()->setText("01:30\n02:10");
        total->setFocus();
        QTest::keySequence(total, QKeySequence::Paste);
        QCOMPARE(total->text(), "01:30");
        // Emptied so that the second paste is judged alone and not by what the first one left.
        total->clear();
        total->paste(); // the context menu's way in
        QCOMPARE(total->text(), "01:30");
    }

    void theTimerShowsThePosition()
    {
        QuoranaFixture f;
        loadLesson(f, "");
        f.form->PlayFrom(65999);
        f.form->Timer1.fire();
        QCOMPARE(f.form->edtPlayTime->text(), "00:01:05");
        f.form->cmdStopClick();
        QCOMPARE(f.form->MediaPlayer1.mode(), PlayerMode::Stopped);
        // Stopping does not rewind: the tick after it still finds 65999 ms and shows the same
        // second.
        f.form->Timer1.fire();
        QCOMPARE(f.form->edtPlayTime->text(), "00:01:05");
    }

    // While the recording stands still the tick would show the same time
    // again, so it rests; whatever can move the recording, or write over the
    // field, wakes it, and the next tick shows the position again.
    void theTimerRestsWhileTheRecordingStandsStill()
    {
        QuoranaFixture f;
        loadLesson(f, "");
        platform::Timer& tick = f.form->Timer1;
        f.form->Timer1.fire();
        QVERIFY(tick.resting());
        // Resting is separate from being disabled; the timer stays enabled and can be woken
        // without being switched on again.
        QVERIFY(tick.enabled());

        f.form->PlayFrom(65999);
        QVERIFY(!tick.resting());
        tick.fire();
        QVERIFY(!tick.resting()); // playing: every second a new time
        QCOMPARE(f.form->edtPlayTime->text(), "00:01:05");

        f.form->cmdStopClick();
        // Stopping alone does not put the timer to rest here; the tick that finds the recording
        // standing still does.
        tick.fire();
        QVERIFY(tick.resting());

        // The rows run in order on one window and build on each other: the 7000 ms set first is
        // still the position in the next two rows, until rewind takes it to 0.
        const struct {
            const char* what;
            std::function<void()> wake;
            QString shown; // by the tick that follows
        } wakers[] = {
            {"a new position", [&] { f.form->MediaPlayer1.setPosition(7000); }, "00:00:07"},
            {"pause while stopped", [&] { f.form->MediaPlayer1.pause(); }, "00:00:07"},
            {"the field cleared", [&] { f.form->edtPlayTime->clear(); }, "00:00:07"},
            {"rewind", [&] { f.form->MediaPlayer1.rewind(); }, "00:00:00"},
            {"another recording", [&] { f.form->LoadSoundFile(f.soundFile("c.wav", 4000)); }, "00:00:00"},
        };
        // Every pass starts with the timer at rest, since the one before ends by checking that.
        // The row's name goes into the failure text, as the line number would be the same for all
        // rows.
        for (const auto& [what, wake, shown] : wakers) {
            wake();
            QVERIFY2(!tick.resting(), what);
            tick.fire();
            QVERIFY2(tick.resting(), what);
            QCOMPARE(f.form->edtPlayTime->text(), shown);
        }
    }

    void markPausesAndPastesTheShownTime()
    {
        QuoranaFixture f;
        loadLesson(f, "anteckningar");
        // The mark is pasted at the caret, so the caret goes to the end, where endsWith can find
        // it.
        QTextCursor end(f.form->Memo1->document());
        end.movePosition(QTextCursor::End);
        f.form->Memo1->setTextCursor(end);

        // Within the first second nothing is shown yet: " - " alone.
        f.form->PlayFrom(65000);
        QTest::mouseClick(f.form->cmdMark, Qt::LeftButton);
        QCOMPARE(f.form->MediaPlayer1.mode(), PlayerMode::Paused);
        QVERIFY(f.form->Memo1->text().endsWith("anteckningar - "));
        QCOMPARE(QGuiApplication::clipboard()->text(), " - ");

        // Pressed again it resumes and pastes the time then shown.
        f.form->Timer1.fire();
        QTest::mouseClick(f.form->cmdMark, Qt::LeftButton);
        QCOMPARE(f.form->MediaPlayer1.mode(), PlayerMode::Playing);
        QVERIFY(f.form->Memo1->text().endsWith("anteckningar - 00:01:05 - "));
        QCOMPARE(f.form->edtPlayTime->text(), "00:01:05");
        QCOMPARE(QGuiApplication::clipboard()->text(), "00:01:05 - ");
        QVERIFY(f.form->FModified);

        // A selection is replaced.
        f.form->Memo1->selectAll();
        f.form->Timer1.fire();
        f.form->cmdMarkClick();
        QCOMPARE(f.form->Memo1->text(), "00:01:05 - ");
    }

    // Each Alt+M is one mark, however fast the second follows the first:
    // pause and paste, then resume and paste again.
    void markByItsAccessLetterTwiceFast()
    {
        QuoranaFixture f;
        loadLesson(f, "");
        f.form->show();
        f.form->activateWindow();
        // A shortcut is only delivered to an active window, so the key presses have to wait for
        // this.
        QVERIFY(QTest::qWaitForWindowActive(f.form.get(), 30000));
        QTextCursor end(f.form->Memo1->document());
        end.movePosition(QTextCursor::End);
        f.form->Memo1->setTextCursor(end);
        f.form->PlayFrom(65000);
        f.form->Timer1.fire();
        QTest::keyClick(f.form.get(), Qt::Key_M, Qt::AltModifier);
        QCOMPARE(f.form->MediaPlayer1.mode(), PlayerMode::Paused);
        QTest::keyClick(f.form.get(), Qt::Key_M, Qt::AltModifier);
        QCOMPARE(f.form->MediaPlayer1.mode(), PlayerMode::Playing);
        QTest::qWait(150); // anything still queued behind the key presses
        QCOMPARE(f.form->MediaPlayer1.mode(), PlayerMode::Playing);
        // The notes were empty, so the text before the marks is the link line alone, and both
        // marks follow its line break.
        QVERIFY(f.form->Memo1->text().endsWith("\n00:01:05 - 00:01:05 - "));
        QVERIFY(f.dialogs.shown.empty());
    }

    void withNoSoundEveryCommandReportsThePlayer()
    {
        QuoranaFixture f;
        // Notes without a link line, set directly, so no recording is ever opened.
        f.form->Memo1->setText("00:15", false);
        QGuiApplication::clipboard()->setText("förut");
        f.form->show();
        for (QPushButton* b : {f.form->cmdPlay, f.form->cmdStop, f.form->cmdMark, f.form->cmdRepeatLastSecs})
            QTest::mouseClick(b, Qt::LeftButton);
        f.doubleClick("00:15");
        // Four buttons and one double-clicked stamp, one message for each.
        QCOMPARE(f.dialogs.texts(), QStringList(5, "No MCI device open."));
        QCOMPARE(f.form->Memo1->text(), "00:15");
        // The mark command fails before it touches the clipboard or the notes.
        QCOMPARE(QGuiApplication::clipboard()->text(), "förut");
    }

    void theBusyIndicatorIsPaintedBeforeTheCall()
    {
        QuoranaFixture f;
        const QString wav = f.soundFile("c.wav", 1000);
        QString during;
        QColor colour;
        // Whatever the event loop runs while the field says "Vänta...".
        QTimer::singleShot(0, [&] {
            during = f.form->edtPlayTime->text();
            colour = f.form->edtPlayTime->palette().color(QPalette::Base);
        });
        f.form->LoadSoundFile(wav);
        QCOMPARE(during, "Vänta...");
        QCOMPARE(colour, QColor(Qt::yellow));
        QCOMPARE(f.form->edtPlayTime->text(), QString());
    }
};

QTEST_MAIN(PlaybackTest)
#include "playback_test.moc"
