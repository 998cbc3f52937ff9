/*
 * Movement and collision tests that play on real pixels. A test puts both heads on the arena with
 * place(), runs one movement tick with flytta(), then reads back the pixels, positions, scores and
 * signs. What a head meets is decided by the colour already on the arena, so trails, label and
 * tractors must be drawn before the tick. GameState is global, so each test builds its own fixture
 * and expects both scores to start at 0.
 */
#include "zorvell_fixture.h"

using namespace platform;

// Directions are letters: 'h' is x + 1, 'v' is x - 1, 'n' is y + 1 and 'u' is y - 1. place() takes
// red's x, y and direction, then green's, then optionally the speed in pixels per tick.
class ArenaTest : public QObject {
    Q_OBJECT

private slots:
    // Steering refuses only the direct opposite of the current direction, and no movement lies
    // between the two keys. So 'h' becomes 'u', then 'v', and red's first step to x = 99 hits its
    // own trail.
    void twoTurnsBetweenTicksReverseAHeadIntoItsOwnTrail()
    {
        ZorvellFixture f;
        f.place(100, 100, 'h', 300, 200, 'v');
        // The trail is painted by hand, since no tick has run that would have left one behind red.
        f.arena().setPixel(99, 100, clRed);
        f.arena().setPixel(100, 100, clRed);
        f.form->tangent(QChar('e'));
        f.form->tangent(QChar('S'));
        QCOMPARE(GameState::redDir, 'v');
        f.form->flytta();
        QCOMPARE(GameState::greenScore, std::int8_t(1));
        QCOMPARE(GameState::redScore, std::int8_t(0));
        QVERIFY(!GameState::running);
        QCOMPARE(f.form->sc_green->caption(), QString("1"));
        QVERIFY(f.form->wingr->visible());
        QVERIFY(!f.form->winred->visible());
    }

    // Red moves before green in a step. Red takes x = 101, so green's step from 102 finds red
    // there and crashes.
    void headOnWithOneBlackPixelBetweenRedTakesItAndScores()
    {
        ZorvellFixture f;
        f.place(100, 150, 'h', 102, 150, 'v');
        f.form->flytta();
        QCOMPARE(f.at(101, 150), clRed);
        QCOMPARE(GameState::redScore, std::int8_t(1));
        QCOMPARE(GameState::greenScore, std::int8_t(0));
        QVERIFY(f.form->winred->visible());
    }

    // Red's first step meets green's head and ends the whole tick, although the speed is 5: green
    // gets no move.
    void headOnOnNeighbouringPixelsRedCrashesAndGreenStays()
    {
        ZorvellFixture f;
        f.place(100, 150, 'h', 101, 150, 'v', 5);
        f.arena().setPixel(100, 150, clRed);
        f.arena().setPixel(101, 150, clLime);
        f.form->flytta();
        QCOMPARE(GameState::greenScore, std::int8_t(1));
        QCOMPARE(GameState::redScore, std::int8_t(0));
        QCOMPARE(GameState::greenX, 101); // green did not move in that step
        // Red's step onto the green head painted nothing; green's next pixel
        // is red's head, untouched too.
        QCOMPARE(f.at(101, 150), clLime);
        QCOMPARE(f.at(100, 150), clRed);
    }

    // A region uncovered by another window is painted again from what the
    // arena holds: the trails stay (a compositing desktop uncovers nothing
    // anyway), and the collision rules read exactly what the user sees.
    void anUncoveredArenaShowsWhatTheCollisionRulesRead()
    {
        ZorvellFixture f;
        f.place(100, 150, 'h', 400, 150, 'v', 5);
        f.form->flytta();
        QCOMPARE(f.at(105, 150), clRed);
        // The window system asks for the whole client area again, as after
        // a covering window went away.
        static_cast<QWidget&>(f.arena()).repaint();
        // Images of different formats never compare equal, so the grab is converted before the
        // comparison below.
        const QImage shown = f.arena().grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage held = f.arena().image();
        QCOMPARE(shown.size(), held.size());
        QCOMPARE(shown, held);
        QCOMPARE(fromQRgb(shown.pixel(105, 150)), clRed);
        // Red turns back onto its own trail, which is still there: a crash.
        GameState::redDir = 'v';
        // One step is enough: from x = 105 red meets its own pixel at 104. The direction was set
        // directly because tangent() would refuse this reversal.
        GameState::speed = 1;
        f.form->flytta();
        QCOMPARE(GameState::greenScore, std::int8_t(1));
    }

    // The loop checks each pixel passed, not just the end points, so a head that skipped pixels
    // and left holes in its trail would fail.
    void headsPaintTheirTrailsSpeedPixelsPerTick()
    {
        ZorvellFixture f;
        f.place(100, 100, 'n', 500, 200, 'u', 4);
        f.form->flytta();
        QCOMPARE(GameState::redY, 104);
        QCOMPARE(GameState::greenY, 196);
        for (int i = 1; i <= 4; ++i) {
            QCOMPARE(f.at(100, 100 + i), clRed);
            QCOMPARE(f.at(500, 200 - i), clLime);
        }
        QVERIFY(GameState::running);
    }

    void zeroOrNegativeSpeedMovesNothing()
    {
        for (int speed : {0, -3}) {
            ZorvellFixture f;
            f.place(100, 100, 'h', 300, 200, 'v', speed);
            f.form->flytta();
            QCOMPARE(GameState::redX, 100);
            QCOMPARE(GameState::greenX, 300);
            QVERIFY(GameState::running);
        }
    }

    // With speed 2, the first step touches the label's left edge and throws red by the label's
    // width to landing. The second step goes on from there and paints landing + 1.
    void teleportLeavesAOnePixelGapPastTheLabel()
    {
        ZorvellFixture f;
        auto* slide = f.form->slide;
        QVERIFY(slide->visible());
        const int y = slide->top() + slide->height() / 2;
        f.place(slide->left() - 1, y, 'h', 20 + 30, 40, 'n', 2);
        f.form->flytta();
        const int landing = slide->left() + slide->width();
        QCOMPARE(GameState::redX, landing + 1);
        QCOMPARE(f.at(landing, y), clBlack); // the landing point is not painted
        QCOMPARE(f.at(landing + 1, y), clRed);
        // The label takes the colour of the head that jumped.
        QCOMPARE(slide->fontColor(), clRed);
        QVERIFY(GameState::running);
    }

    // At speed 1 the throw uses up the tick, so green ends exactly on the landing point, one label
    // height below the top.
    void teleportDownJumpsByTheLabelsHeight()
    {
        ZorvellFixture f;
        auto* slide = f.form->slide;
        const int x = slide->left() + 10;
        f.place(300, 50, 'n', x, slide->top() - 1, 'n', 1);
        f.form->flytta();
        QCOMPARE(GameState::greenY, slide->top() + slide->height());
        QCOMPARE(slide->fontColor(), clLime);
    }

    // Blue alone triggers the throw, and its length is still the width of the hidden label.
    void bluePixelOfATractorThrowsEvenWithTheTeleportHidden()
    {
        ZorvellFixture f;
        f.form->slide->hide();
        auto* tractor = f.form->bilR;
        tractor->setBounds(QRect(150, 150, 127, 55));
        tractor->show();
        // Find a pure-blue pixel of the tractor as shown.
        QPoint blue(-1, -1);
        // The break below leaves only the inner loop; the test on blue.x() stops the outer one.
        // The bounds follow from the tractor's rectangle: 150 + 55 = 205 and 150 + 127 = 277.
        for (int y = 150; y < 205 && blue.x() < 0; ++y)
            for (int x = 150; x < 277; ++x)
                if (f.at(x, y) == clBlue) {
                    blue = QPoint(x, y);
                    break;
                }
        QVERIFY(blue.x() >= 0);
        // Red starts one pixel left of the blue one, so its single step lands on it.
        f.place(blue.x() - 1, blue.y(), 'h', 500, 400, 'u', 1);
        tractor->show(); // place() refreshed; the tractor is drawn again
        f.form->flytta();
        QCOMPARE(GameState::redX, blue.x() + f.form->slide->width());
        QVERIFY(GameState::running);
    }

    void blackPixelOfATractorIsOpenGroundUntilItMoves()
    {
        ZorvellFixture f;
        auto* tractor = f.form->bilL;
        tractor->setBounds(QRect(300, 300, 129, 55));
        tractor->show();
        QCOMPARE(f.at(301, 301), clBlack);
        f.place(300, 301, 'h', 100, 100, 'n', 1);
        tractor->show();
        f.form->flytta();
        QCOMPARE(f.at(301, 301), clRed);
        // The tractor now covers x = 298 to 426, so the red pixel at 301 is still inside its
        // rectangle and is wiped by the move.
        tractor->setLeft(298);
        QCOMPARE(f.at(301, 301), clBlack);
    }

    // Green stands on the first column, and its next step would be x = -1.
    void leavingTheClientAreaCrashes()
    {
        ZorvellFixture f;
        f.place(300, 200, 'h', 0, 200, 'v');
        f.form->flytta();
        QCOMPARE(GameState::redScore, std::int8_t(1));
    }

    // The rows cover turns to the side, which are taken, reversals and an unknown letter, which
    // change nothing, and red's letters in both cases.
    void steeringKeys_data()
    {
        QTest::addColumn<bool>("red");
        QTest::addColumn<char>("before");
        QTest::addColumn<int>("key"); // a character for red, a virtual key for green
        QTest::addColumn<char>("after");
        QTest::newRow("red S turns left") << true << 'u' << int('S') << 'v';
        QTest::newRow("red s lower case") << true << 'u' << int('s') << 'v';
        QTest::newRow("red F right") << true << 'n' << int('f') << 'h';
        QTest::newRow("red E up") << true << 'h' << int('E') << 'u';
        QTest::newRow("red D down") << true << 'h' << int('d') << 'n';
        QTest::newRow("red S ignored going right") << true << 'h' << int('s') << 'h';
        QTest::newRow("red E ignored going down") << true << 'n' << int('e') << 'n';
        QTest::newRow("red other key") << true << 'h' << int('x') << 'h';
        QTest::newRow("green left") << false << 'u' << VirtualKey::Left << 'v';
        QTest::newRow("green up") << false << 'v' << VirtualKey::Up << 'u';
        QTest::newRow("green right") << false << 'n' << VirtualKey::Right << 'h';
        QTest::newRow("green down") << false << 'h' << VirtualKey::Down << 'n';
        QTest::newRow("green right ignored going left") << false << 'v' << VirtualKey::Right << 'v';
        QTest::newRow("green up ignored going down") << false << 'n' << VirtualKey::Up << 'n';
    }

    void steeringKeys()
    {
        QFETCH(bool, red);
        QFETCH(char, before);
        QFETCH(int, key);
        QFETCH(char, after);
        ZorvellFixture f;
        // Both heads start alike, so the last check shows that a key for one player leaves the
        // other's direction alone.
        GameState::redDir = GameState::greenDir = before;
        if (red)
            f.form->tangent(QChar(key));
        else
            f.form->tangent2(key);
        QCOMPARE(red ? GameState::redDir : GameState::greenDir, after);
        QCOMPARE(red ? GameState::greenDir : GameState::redDir, before);
    }

    // Sends key events to the surface instead of calling tangent() and tangent2(), so the route
    // from keyboard to steering is tested too. Both turns are sideways, as a reversal would be
    // ignored.
    void realKeysReachTheSteering()
    {
        ZorvellFixture f;
        GameState::redDir = 'h';
        GameState::greenDir = 'v';
        f.form->surface().setFocus();
        QTest::keyClick(&f.form->surface(), Qt::Key_E);
        QTest::keyClick(&f.form->surface(), Qt::Key_Down);
        QCOMPARE(GameState::redDir, 'u');
        QCOMPARE(GameState::greenDir, 'n');
    }
};

// Runs each private slot as a test, except the _data one, which only supplies rows. The moc
// include after it is needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(ArenaTest)
#include "arena_test.moc"
