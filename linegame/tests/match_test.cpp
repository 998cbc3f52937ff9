/*
 * Takes a match through start, crash, pause, menu, resize and reset, and checks GameState, the
 * controls and the pixels after each step. Start1Click runs the event loop during its wait and
 * returns when the wait is over, so movement can be checked right after the call. The tests that
 * disturb the wait use this too: they set a timer of 0 ms beforehand, and its callback runs inside
 * the start. GameState is shared by the whole program, so tests that set its values directly do so
 * after the fixture is made.
 */
#include "zorvell_fixture.h"

#include <QTimer>

using namespace platform;

namespace {

// No bubbles or tractors: their randomness is not what these tests are about.
const QByteArray plainIni = "[Options]\r\nStuff=0\r\nAsphalt=0\r\n[Settings]\r\nFirsttime=0\r\n";

// The signs and buttons are drawn on the form's surface, so the click goes to the surface at the
// middle of the control. Where two overlap, the upper one gets it.
void clickOn(ZorvellFixture& f, const GraphicControl* control)
{
    QTest::mouseClick(&f.form->surface(), Qt::LeftButton, {}, control->bounds().center());
}

} // namespace

class MatchTest : public QObject {
    Q_OBJECT

private slots:
    void startPlacesTheHeadsFacingEachOtherAndMovesAfterTheWait_data()
    {
        QTest::addColumn<int>("r");
        QTest::newRow("red above") << 0;
        QTest::newRow("red below") << 1;
    }

    void startPlacesTheHeadsFacingEachOtherAndMovesAfterTheWait()
    {
        QFETCH(int, r);
        ZorvellFixture f(plainIni);
        // The start's random draw, fixed by the row. It decides who stands one pixel lower: with h
        // / 2 = 200, a draw of 0 puts red at 200 and green at 201, and a draw of 1 swaps them.
        f.randoms = {r};
        f.form->Start1Click();
        const int w = f.form->clientWidth();
        const int h = f.form->clientHeight();
        QCOMPARE(GameState::redX, qRound(w * 0.25)); // 640 * 0.25 has no half to round
        QCOMPARE(GameState::greenX, qRound(w * 0.75));
        QCOMPARE(GameState::redY, h / 2 + r);
        QCOMPARE(GameState::greenY, h / 2 + 1 - r);
        QCOMPARE(GameState::redDir, 'h');
        QCOMPARE(GameState::greenDir, 'v');
        QCOMPARE(f.at(GameState::redX, GameState::redY), clRed);
        QCOMPARE(f.at(GameState::greenX, GameState::greenY), clLime);
        QVERIFY(!f.form->gobutton->visible());
        QVERIFY(f.form->onbutton->visible());
        QVERIFY(GameState::running);
        // The wait is already over, since Start1Click does not return before that.
        QVERIFY(f.form->Timer1.enabled());
    }

    void startPlacesHalvesOnTheEvenNeighbour()
    {
        // Both places end in a half and go to the even neighbour: 151.5 up to 152 but 454.5 down
        // to 454. Rounding halves upwards would put green at 455.
        ZorvellFixture f(plainIni, QSize(606, 480)); // 606 * 0.25 = 151.5, 606 * 0.75 = 454.5
        QCOMPARE(f.form->clientWidth(), 606);
        f.form->Start1Click();
        QCOMPARE(GameState::redX, 152);
        QCOMPARE(GameState::greenX, 454);
    }

    void aCrashScoresForTheOtherAndNinetyNineIsFollowedByZero()
    {
        ZorvellFixture f(plainIni);
        f.form->Start1Click();
        GameState::redScore = 99;
        // The number names the one who crashed, so 2 gives red the point and 1 gives it to green.
        f.form->crash(2);
        // 99 is the highest score shown: the next point gives 0, not 100.
        QCOMPARE(GameState::redScore, std::int8_t(0));
        QCOMPARE(f.form->sc_red->caption(), QString("0"));
        QVERIFY(f.form->winred->visible());
        QVERIFY(f.form->gobutton->visible());
        QVERIFY(!f.form->onbutton->visible());
        QVERIFY(!f.form->Timer1.enabled());
        QVERIFY(!GameState::running);
        // Without a first run the trails stay.
        QCOMPARE(f.at(GameState::redX, GameState::redY), clRed);
    }

    void aFirstRunWipesTheArenaAndShowsTheAboutBoxAfterEveryCrash()
    {
        ZorvellFixture f(plainIni);
        // Declared after the fixture and so destroyed before it, while its parent form still
        // exists.
        TAboutme about(f.form.get());
        Aboutme = &about;
        // Set once for both rounds, so the second round also shows that a crash does not clear it.
        GameState::firstTime = true;
        for (int round = 0; round < 2; ++round) {
            // Hidden anew each round, so that seeing it afterwards is this crash's doing.
            about.hide();
            f.form->Start1Click();
            f.form->crash(1);
            QVERIFY(about.isVisible());
            QCOMPARE(f.at(GameState::redX, GameState::redY), clBlack);
        }
        QCOMPARE(GameState::greenScore, std::int8_t(2));
        // The global must not point at the local box once this method ends, and later tests expect
        // no first run.
        Aboutme = nullptr;
        GameState::firstTime = false;
    }

    void pauseAndResumeWithP()
    {
        ZorvellFixture f(plainIni);
        f.form->Start1Click();
        // A small p pauses here and a capital P resumes below, as both letters must work.
        f.form->tangent(QChar('p'));
        QVERIFY(GameState::paused);
        // A paused match does not count as running, so the two flags change places at each P.
        QVERIFY(!GameState::running);
        QVERIFY(!f.form->Timer1.enabled());
        QCOMPARE(f.form->windowTitle(), QString("Zorvell98    -    P A U S E ! ! !   (tryck \"P\")"));
        QCOMPARE(f.form->slide->caption(), QString("P A U S E !"));
        QCOMPARE(f.form->slide->fontColor(), clYellow);

        // A menu stops a match during the start's wait, as a later test shows, but leaves a paused
        // one alone.
        f.form->menyclick(); // opening a menu keeps the pause
        QVERIFY(GameState::paused);

        f.form->tangent(QChar('P'));
        QVERIFY(!GameState::paused);
        QVERIFY(GameState::running);
        QVERIFY(f.form->Timer1.enabled());
        QVERIFY(!f.form->biltimer2.enabled()); // tractors off
        QCOMPARE(f.form->windowTitle(), QString("Zorvell99"));
        QCOMPARE(f.form->slide->caption(), QString("TELEPORT"));
        QCOMPARE(f.form->slide->fontColor(), clSilver);
    }

    void resumingWithTractorsOnStartsBothTractorTimers()
    {
        ZorvellFixture f(plainIni);
        f.form->Start1Click();
        // Switched on after the start, so it is the resume that has to read the setting and start
        // the timers.
        f.form->Asfalt1->setChecked(true);
        f.form->tangent(QChar('P'));
        f.form->tangent(QChar('P'));
        QVERIFY(f.form->biltimer.enabled());
        QVERIFY(f.form->biltimer2.enabled());
    }

    void pWhileIdleDoesNothing()
    {
        ZorvellFixture f(plainIni);
        const QString caption = f.form->windowTitle();
        f.form->tangent(QChar('P'));
        QVERIFY(!GameState::paused);
        QVERIFY(!GameState::running);
        QCOMPARE(f.form->windowTitle(), caption);
    }

    void theCaptionCarriesTheCreditUntilAPauseEnds()
    {
        ZorvellFixture f(plainIni);
        // Read before any match, while the window still has its first caption.
        const QString credit = f.form->windowTitle();
        QCOMPARE(credit, QString(" Zorvell99 - av Fyra svenska program-projektet"));
        f.form->Start1Click();
        f.form->crash(1);
        f.form->Start1Click();
        // Two starts and a crash lie behind it; only the pause that follows replaces the credit
        // with the short name.
        QCOMPARE(f.form->windowTitle(), credit); // starts and crashes leave it
        f.form->tangent(QChar('P'));
        f.form->tangent(QChar('P'));
        QCOMPARE(f.form->windowTitle(), QString("Zorvell99"));
    }

    void aStartAfterAPauseClearsThePauseSign()
    {
        ZorvellFixture f(plainIni);
        f.form->Start1Click();
        f.form->tangent(QChar('P'));
        // Started straight from the pause, without a P first, so the start itself must clear the
        // flag, the caption and the sign.
        f.form->Start1Click();
        QVERIFY(!GameState::paused);
        QVERIFY(GameState::running);
        QCOMPARE(f.form->windowTitle(), QString("Zorvell99"));
        QCOMPARE(f.form->slide->caption(), QString("TELEPORT"));
    }

    void pDuringTheStartWaitHoldsTheMatchUntilResumed()
    {
        ZorvellFixture f(plainIni);
        // Cannot fire before the event loop runs, which first happens inside Start1Click's wait;
        // by then the heads are placed and the match counts as begun.
        QTimer::singleShot(0, f.form.get(), [&] { f.form->tangent(QChar('P')); });
        f.form->Start1Click();
        // Start1Click has returned, so the wait has ended with the pause still standing.
        QVERIFY(GameState::paused);
        QVERIFY(!f.form->Timer1.enabled()); // the end of the wait does not undo the pause
        f.form->tangent(QChar('P'));
        QVERIFY(f.form->Timer1.enabled());
    }

    // A crash during the wait (another start's heads, here called directly)
    // ends the exchange: the wait's end does not set the movement going.
    void aCrashDuringTheStartWaitEndsTheMatch()
    {
        ZorvellFixture f(plainIni);
        QTimer::singleShot(0, f.form.get(), [&] { f.form->crash(1); });
        f.form->Start1Click();
        QVERIFY(!GameState::running);
        QVERIFY(!f.form->Timer1.enabled());
        // The crash counts in full, with its point for green, although the heads never moved.
        QCOMPARE(GameState::greenScore, std::int8_t(1));
        QVERIFY(f.form->gobutton->visible());
        QVERIFY(f.form->wingr->visible());
    }

    void aMenuOpenedDuringTheStartWaitStopsTheMatch()
    {
        ZorvellFixture f(plainIni);
        // Runs inside the wait. When the wait then ends, the start must notice that the match was
        // stopped and leave the timer off.
        QTimer::singleShot(0, f.form.get(), [&] { f.form->menyclick(); });
        f.form->Start1Click();
        QVERIFY(!GameState::running);
        QVERIFY(!f.form->Timer1.enabled());
        QVERIFY(f.form->gobutton->visible());
    }

    void aResizeDuringTheStartWaitWipesTheArenaButTheMatchStillBegins()
    {
        ZorvellFixture f(plainIni);
        QPoint red;
        QTimer::singleShot(0, f.form.get(), [&] {
            // Read inside the callback, since the heads get their places in the start itself;
            // before it there is nothing to remember.
            red = QPoint(GameState::redX, GameState::redY);
            f.form->resize(f.form->width() + 40, f.form->height() + 30);
        });
        f.form->Start1Click();
        QCOMPARE(f.at(red.x(), red.y()), clBlack); // the first pixels went with the repaint
        QVERIFY(GameState::running);
        QVERIFY(f.form->Timer1.enabled());
    }

    void aSecondStartDuringTheWaitRunsAWholeStartOfItsOwn()
    {
        ZorvellFixture f(plainIni);
        int starts = 0;
        QTimer::singleShot(0, f.form.get(), [&] {
            // Counted so that the test can tell that the second start really ran within the first.
            ++starts;
            f.form->Start1Click();
        });
        f.form->Start1Click();
        QCOMPARE(starts, 1);
        // The inner start finishes first and the outer one then reaches the end of its own wait;
        // the match must still be running after both.
        QVERIFY(GameState::running);
        QVERIFY(f.form->Timer1.enabled());
    }

    void functionKeysDuringAMatch_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("runningAfter");
        QTest::addColumn<int>("speedAfter");
        // The speed is 4 beforehand, so the rows for F2 and F3 show that it is kept and the row
        // for F6 that it changes.
        QTest::newRow("F2 stops and starts anew") << int(Qt::Key_F2) << true << 4;
        QTest::newRow("F3 stops only") << int(Qt::Key_F3) << false << 4;
        QTest::newRow("F6 stops and sets speed 3") << int(Qt::Key_F6) << false << 3;
    }

    void functionKeysDuringAMatch()
    {
        QFETCH(int, key);
        QFETCH(bool, runningAfter);
        QFETCH(int, speedAfter);
        ZorvellFixture f(plainIni);
        f.form->pro();
        f.form->Start1Click();
        // Set by hand to a value other than 0, so that neither a point given nor a score cleared
        // could go unnoticed.
        GameState::redScore = 5;
        // A trail pixel of this exchange, away from where a new start paints.
        f.arena().setPixel(30, 40, clRed);
        f.form->surface().setFocus();
        QTest::keyClick(&f.form->surface(), Qt::Key(key));
        // With F2 the whole new start, its wait included, has run by the time keyClick returns.
        QCOMPARE(GameState::running, runningAfter);
        QCOMPARE(f.form->Timer1.enabled(), runningAfter);
        QCOMPARE(int(GameState::speed), speedAfter);
        QCOMPARE(GameState::redScore, std::int8_t(5)); // nobody scores
        // A stop wipes the arena, in all three rows, where a crash leaves the trails.
        QCOMPARE(f.at(30, 40), clBlack);
        QCOMPARE(f.form->gobutton->visible(), !runningAfter);
    }

    void fullResetFromAnyState()
    {
        ZorvellFixture f(plainIni);
        f.form->Start1Click();
        // Gives green a point and shows its sign, so that the reset after the pause has a score, a
        // sign, a caption and a match to clear.
        f.form->crash(1);
        f.form->Start1Click();
        f.form->tangent(QChar('P'));
        f.form->resetgr_red();
        QCOMPARE(GameState::greenScore, std::int8_t(0));
        QCOMPARE(f.form->sc_green->caption(), QString("0"));
        QCOMPARE(f.form->sc_red->caption(), QString("0"));
        QVERIFY(!f.form->wingr->visible());
        QVERIFY(!GameState::paused);
        QVERIFY(!GameState::running);
        QVERIFY(!f.form->Timer1.enabled());
        QVERIFY(f.form->gobutton->visible());
        QCOMPARE(f.form->windowTitle(), QString("Zorvell99"));
        QCOMPARE(f.form->slide->caption(), QString("TELEPORT"));
    }

    void clicksOnScoresAndPointSignsDuringAMatch()
    {
        ZorvellFixture f(plainIni);
        f.form->Start1Click();
        f.form->crash(2); // red 1, winred shown
        // Called with no match running: it still gives green its point, so both scores are 1
        // before the clicks.
        f.form->crash(1); // green 1, wingr shown
        f.form->Start1Click();
        // Shown again by hand, so that there are signs to click during the match.
        f.form->winred->show();
        f.form->wingr->show();
        f.form->sc_red->show();
        // The score labels are drawn below the point signs; click where only the label is.
        clickOn(f, f.form->wingr);
        QVERIFY(!f.form->wingr->visible());
        clickOn(f, f.form->sc_red);
        // Clicking a score clears that score and hides its point sign; green's 1 must stay until
        // its own label is clicked.
        QCOMPARE(GameState::redScore, std::int8_t(0));
        QCOMPARE(f.form->sc_red->caption(), QString("0"));
        QCOMPARE(GameState::greenScore, std::int8_t(1));
        QVERIFY(!f.form->winred->visible());
        QVERIFY(GameState::running); // the match goes on
        QVERIFY(f.form->Timer1.enabled());
        clickOn(f, f.form->sc_green);
        QCOMPARE(GameState::greenScore, std::int8_t(0));
    }

    void theOnButtonStartsANewMatch()
    {
        ZorvellFixture f(plainIni);
        f.form->Start1Click();
        // A heading that no start gives red, so finding 'h' after the click proves a new start.
        GameState::redDir = 'n';
        clickOn(f, f.form->onbutton);
        QCOMPARE(GameState::redDir, 'h');
        QVERIFY(GameState::running);
    }

    void speedMenuKeepsOneTick()
    {
        ZorvellFixture f(plainIni);
        // The user's own choice is ticked first, to show that picking a fixed speed takes its tick
        // away as well.
        f.form->User1->setChecked(true);
        f.form->rookie();
        QCOMPARE(int(GameState::speed), 2);
        QVERIFY(f.form->Rookie1->checked());
        QVERIFY(!f.form->User1->checked());
        f.form->pro();
        QCOMPARE(int(GameState::speed), 4);
        QVERIFY(!f.form->Rookie1->checked());
        QVERIFY(f.form->Pro1->checked());
        f.form->ama();
        // Chosen twice, since a second choice must keep the tick and not toggle it off.
        f.form->ama();
        QCOMPARE(int(GameState::speed), 3);
        QVERIFY(f.form->Amatr1->checked());
        QVERIFY(!f.form->Pro1->checked());
    }
};

QTEST_MAIN(MatchTest)
#include "match_test.moc"
