// "Upprepa stycket": a play from a stamp runs to the next stamp, then after
// a gap from the same stamp again, until something else is asked for.
#include "quorana_fixture.h"

#include <QApplication>
#include <QPushButton>

using Op = platform::RecordingMediaBackend::Op;
using platform::PlayerMode;

namespace {
// With the default 90000 ms recording these stamps give three passages: 20000 to 40000, 40000 to
// 60000, and 60000 to the recording's end.
const QString Lesson = QStringLiteral("00:00:20 Jag heter Erik.\n00:00:40 Jag kommer från Umeå.\n00:01:00 Hej då!\n");
const QString Player = QStringLiteral("MediaPlayer1");
} // namespace

// Each test builds its own fixture, so no tick, timer or passage carries over between tests or
// data rows. Playback is driven by hand: finish() brings the current play to its end at once, and
// the tests then look at the gap timer, the position and the recorded events.
class RepeatTest : public QObject {
    Q_OBJECT

    static void loadLesson(QuoranaFixture& f, const QString& notes = Lesson, std::int32_t lengthMs = 90000)
    {
        const QString wav = f.soundFile("lektion.wav", lengthMs);
        // The LJUDFIL line ties the recording to the notes, so loading the text is enough to have
        // both in place.
        f.form->LoadTextFile(f.put("lektion.txt", ("LJUDFIL=" + wav + "\n" + notes).toUtf8()));
        QVERIFY(f.dialogs.shown.empty());
        // Events from the loading are dropped, so that playsFrom sees just what the test itself
        // sets off.
        f.sound.clear();
    }

    // Gives the start of each recorded play in ms. A Play is paired with the latest Seek before
    // it, or with 0 if there was none: Seek 20000, Play, Seek 20000, Play gives {20000, 20000}.
    static QList<int> playsFrom(const QuoranaFixture& f)
    {
        QList<int> out;
        std::int32_t at = 0;
        for (const auto& e : f.sound.events) {
            if (e.op == Op::Seek)
                at = e.ms;
            if (e.op == Op::Play)
                out << at;
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        QApplication::setApplicationName("Quorana");
        QDir::setCurrent(QDir::tempPath());
    }

    void offAtStartAndWithoutItPlaysRunToTheEnd()
    {
        QuoranaFixture f;
        QVERIFY(!f.form->RepeatPassageItem->checked());
        QVERIFY(!f.form->PauseToRepeatItem->checked());
        loadLesson(f);
        f.doubleClick("00:00:20");
        QCOMPARE(playsFrom(f), QList<int>{20000});
        // An end of -1 means that no stopping point is set, so the play runs on past the stamp at
        // 40000 to 90000.
        QCOMPARE(f.sound.end(Player), -1);
        f.sound.finish(Player);
        QVERIFY(!f.form->RepeatGapTimer.enabled());
        QCOMPARE(f.form->MediaPlayer1.position(), 90000);
    }

    // Each source of a play from a stamp, and where its passage ends.
    void aStampPlaysToTheNextAndAgainAfterAGap_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("end");
        QTest::newRow("double-click") << "00:00:20" << 20000 << 40000;
        QTest::newRow("the last stamp plays to the end") << "00:01:00" << 60000 << 90000;
        // 45000 less 10000 is 35000, which is no stamp itself; the passage still ends at the first
        // stamp after it, 40000.
        QTest::newRow("Backa 10 s. from 00:00:45") << "back" << 35000 << 40000;
    }

    void aStampPlaysToTheNextAndAgainAfterAGap()
    {
        QFETCH(QString, source);
        QFETCH(int, from);
        QFETCH(int, end);
        QuoranaFixture f;
        loadLesson(f);
        f.form->RepeatPassageClick();
        QVERIFY(f.form->RepeatPassageItem->checked());
        if (source == "back") {
            f.form->MediaPlayer1.setPosition(45000);
            // Clears what placing the player at 45000 may have recorded, leaving the button's own
            // seek and play.
            f.sound.clear();
            f.form->cmdRepeatLastSecs->click();
        } else {
            f.doubleClick(source);
        }
        QCOMPARE(playsFrom(f), QList<int>{from});
        QCOMPARE(f.sound.end(Player), end);
        f.sound.finish(Player);
        QCOMPARE(f.form->MediaPlayer1.position(), end);
        QVERIFY(f.form->RepeatGapTimer.enabled());
        QCOMPARE(f.form->RepeatGapTimer.interval(), 1000);
        // The gap passes by itself, and the same passage plays again, twice.
        QTRY_COMPARE_WITH_TIMEOUT(playsFrom(f), (QList<int>{from, from}), 30000);
        // The end has to hold for the repeated play too, or the second round would run on into the
        // next passage.
        QCOMPARE(f.sound.end(Player), end);
        f.sound.finish(Player);
        QTRY_COMPARE_WITH_TIMEOUT(playsFrom(f), (QList<int>{from, from, from}), 30000);
    }

    void thePauseToRepeatLastsAsLongAsThePassageHeard_data()
    {
        QTest::addColumn<int>("tempo");
        QTest::addColumn<int>("gap");
        QTest::newRow("100 %") << 100 << 20000;
        // The passage is 20000 ms of recording; at half tempo it takes 20000 * 100 / 50 = 40000 ms
        // to hear, and the gap follows the time heard.
        QTest::newRow("50 %: twice as long to hear") << 50 << 40000;
    }

    void thePauseToRepeatLastsAsLongAsThePassageHeard()
    {
        QFETCH(int, tempo);
        QFETCH(int, gap);
        QuoranaFixture f;
        loadLesson(f);
        f.form->RepeatPassageClick();
        f.form->PauseToRepeatClick();
        f.form->TempoClick(tempo);
        f.doubleClick("00:00:20");
        f.sound.finish(Player);
        QVERIFY(f.form->RepeatGapTimer.enabled());
        // Only the interval is read, so the test need not wait out a gap of 20 or 40 seconds.
        QCOMPARE(f.form->RepeatGapTimer.interval(), gap);
    }

    // What ends the repeat, and what is left playing or standing.
    void theRepeatEnds_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Stopp while playing") << "stop";
        QTest::newRow("Stopp in the gap") << "stop in gap";
        QTest::newRow("the tick taken away while playing") << "untick";
        QTest::newRow("the tick taken away in the gap") << "untick in gap";
        QTest::newRow("Markera Tid in the gap") << "mark in gap";
        QTest::newRow("Avspelning") << "play";
    }

    void theRepeatEnds()
    {
        QFETCH(QString, how);
        QuoranaFixture f;
        loadLesson(f);
        f.form->RepeatPassageClick();
        f.doubleClick("00:00:20");
        // These rows let the passage end first, so that the action meets a running gap timer
        // instead of a playing sound.
        if (how.endsWith("in gap")) {
            f.sound.finish(Player);
            QVERIFY(f.form->RepeatGapTimer.enabled());
        }
        // Prefixes serve both the playing and the gap rows. RepeatPassageClick toggles, so this
        // second call takes the tick away.
        if (how.startsWith("stop"))
            f.form->cmdStop->click();
        else if (how.startsWith("untick"))
            f.form->RepeatPassageClick();
        else if (how.startsWith("mark"))
            f.form->cmdMark->click();
        else
            f.form->cmdPlay->click();
        QVERIFY(!f.form->RepeatGapTimer.enabled());
        QVERIFY(!f.form->passageStart());
        QCOMPARE(f.sound.end(Player), -1);
        // Compared in full, since "untick in gap" must leave the player standing: its passage had
        // already ended, whereas "untick" lets the running play continue.
        const bool playing = how == "untick" || how == "play";
        QCOMPARE(f.form->MediaPlayer1.mode() == PlayerMode::Playing, playing);
        if (playing) {
            // Goes on to the recording's end, and nothing plays after it.
            f.sound.finish(Player);
            QCOMPARE(f.form->MediaPlayer1.position(), 90000);
            QVERIFY(!f.form->RepeatGapTimer.enabled());
        }
    }

    void markTidPausesAndResumesWithinThePassage()
    {
        QuoranaFixture f;
        loadLesson(f);
        f.form->RepeatPassageClick();
        f.doubleClick("00:00:20");
        f.form->cmdMark->click();
        QCOMPARE(f.form->MediaPlayer1.mode(), PlayerMode::Paused);
        // The passage's end survives both the pause and the resume, so finishing still leads to a
        // gap. Pressed during the gap, the same button ends the repeat instead.
        QCOMPARE(f.sound.end(Player), 40000);
        f.form->cmdMark->click();
        QCOMPARE(f.form->MediaPlayer1.mode(), PlayerMode::Playing);
        QCOMPARE(f.sound.end(Player), 40000);
        f.sound.finish(Player);
        QVERIFY(f.form->RepeatGapTimer.enabled());
    }

    void anotherStampStartsAnotherPassage()
    {
        QuoranaFixture f;
        loadLesson(f);
        f.form->RepeatPassageClick();
        f.doubleClick("00:00:20");
        f.sound.finish(Player);
        QVERIFY(f.form->RepeatGapTimer.enabled());
        f.doubleClick("00:00:40");
        // The waiting gap must be cancelled, or its timeout would start the passage from 20000 in
        // the middle of the new one.
        QVERIFY(!f.form->RepeatGapTimer.enabled());
        QCOMPARE(f.sound.end(Player), 60000);
        QCOMPARE(*f.form->passageStart(), 40000);
    }

    void tickedDuringAPlayFromAStampMakesItThePassage()
    {
        QuoranaFixture f;
        loadLesson(f);
        f.doubleClick("00:00:20");
        QCOMPARE(f.sound.end(Player), -1);
        f.form->RepeatPassageClick();
        // The tick acts on the play already under way: its end moves from -1 to 40000, the first
        // stamp after its start at 20000.
        QCOMPARE(f.sound.end(Player), 40000);
    }

    void aStampOutsideTheRecordingRepeatsNothing()
    {
        QuoranaFixture f;
        // The second stamp is 300000 ms, well past the 90000 ms recording, so choosing it gives
        // the message and leaves neither a passage nor an end set.
        loadLesson(f, "00:00:20 a\n05:00 utanför\n", 90000);
        f.form->RepeatPassageClick();
        f.doubleClick("05:00");
        QCOMPARE(f.dialogs.texts(), QStringList{"Angiven tid utanför inspelninges längd!"});
        QVERIFY(!f.form->passageStart());
        QCOMPARE(f.sound.end(Player), -1);
    }
};

QTEST_MAIN(RepeatTest)
#include "repeat_test.moc"
