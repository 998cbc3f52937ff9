/*
 * Checks where the parts of the arena go for a given client size, and that the window puts them
 * there. The arithmetic is tested alone through arenaLayout with numbers worked out beforehand;
 * the window tests then call the same function and compare its answer with the real controls and
 * pixels. The last tests cover a resize in the middle of a match and the timer interval for
 * different screen widths.
 */
#include "arena_layout.h"
#include "zorvell_fixture.h"

using namespace platform;

class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void layoutFollowsTheClientArea_data()
    {
        QTest::addColumn<int>("cw");
        QTest::addColumn<int>("ch");
        QTest::addColumn<QList<int>>("expected"); // frame w,h, red, green, button, slide w,h,left,top, wingr
        QTest::newRow("596x250") << 596 << 250 << QList<int>{557, 218, 198, 367, 258, 149, 36, 224, 107, 424};
        // The teleport sign is a quarter of the width: 602 / 4 = 150.5 goes to the even 150.
        QTest::newRow("602 wide: 150.5 goes to 150") << 602 << 350 << QList<int>{563, 318, 201, 370, 261, 150, 50, 226, 150, 430};
        // Half of 603 is 301.5, which goes to the even 302, and from there red's score lies at 302
        // - 100 = 202.
        QTest::newRow("603 wide: 301.5 goes to 302") << 603 << 350 << QList<int>{564, 318, 202, 371, 262, 151, 50, 226, 150, 431};
        // The sign's left edge is three eighths of the width: 604 * 0.375 = 226.5 goes down to the
        // even 226, where ordinary rounding would give 227.
        QTest::newRow("604 wide: 226.5 goes to 226") << 604 << 350 << QList<int>{565, 318, 202, 371, 262, 151, 50, 226, 150, 432};
    }

    void layoutFollowsTheClientArea()
    {
        QFETCH(int, cw);
        QFETCH(int, ch);
        QFETCH(QList<int>, expected);
        const ArenaLayout l = arenaLayout(cw, ch);
        // Must keep the order of the expected column, as the lists are compared place by place.
        const QList<int> got{l.frameWidth, l.frameHeight, l.redScoreLeft, l.greenScoreLeft, l.buttonLeft,
                             l.teleportWidth, l.teleportHeight, l.teleportLeft, l.teleportTop, l.greenPointLeft};
        QCOMPARE(got, expected);
        QCOMPARE(l.redPointLeft, 6);
    }

    void theWindowAppliesTheLayoutAndKeepsItsMinimum()
    {
        ZorvellFixture f(ZorvellFixture::kSettledIni, QSize(800, 600));
        // Takes the client size, which is smaller than the 800 by 600 asked for if the window's
        // frame takes a share.
        const ArenaLayout l = arenaLayout(f.form->clientWidth(), f.form->clientHeight());
        QCOMPARE(f.form->Shape1->bounds(), QRect(24, 28, l.frameWidth, l.frameHeight));
        QCOMPARE(f.form->slide->bounds(), QRect(l.teleportLeft, l.teleportTop, l.teleportWidth, l.teleportHeight));
        QCOMPARE(f.form->wingr->left(), l.greenPointLeft);
        // The white frame is where the layout put it.
        QCOMPARE(f.at(24, 28), clWhite);
        // The last pixel inside the frame, hence the 1 taken off: a frame at 24 with width 557
        // ends at 580.
        QCOMPARE(f.at(24 + l.frameWidth - 1, 28 + l.frameHeight - 1), clWhite);

        // The minimum is the outer size: the frame counts, the arena gets the rest.
        f.form->resize(300, 100);
        f.settle();
        // Asked for 300 by 100, the window stops at its minimum.
        QCOMPARE(f.form->outerSize(), QSize(604, 315));
        QVERIFY(f.form->width() < 604 && f.form->height() < 315);
    }

    void aResizeDuringAMatchFreezesIt()
    {
        ZorvellFixture f("[Options]\r\nStuff=0\r\nAsphalt=0\r\n[Settings]\r\nFirsttime=0\r\n");
        f.form->Start1Click();
        // Shown by hand, so that the check below proves the resize hides it.
        f.form->bilL->show();
        // Red's first pixel, remembered before the resize so that the same spot can be checked
        // afterwards.
        const QPoint red(GameState::redX, GameState::redY);
        f.form->resize(700, 520);
        f.settle();
        QVERIFY(GameState::running); // frozen, not ended
        QVERIFY(!f.form->Timer1.enabled());
        QVERIFY(!f.form->bilL->visible());
        QCOMPARE(f.at(red.x(), red.y()), clBlack);
        QVERIFY(f.form->onbutton->visible());
        // The first P pauses and the second resumes, and it is the resume that sets the frozen
        // timer going.
        f.form->tangent(QChar('P'));
        f.form->tangent(QChar('P'));
        QVERIFY(f.form->Timer1.enabled()); // the exchange goes on on the cleared arena
    }

    // A wider screen gives a shorter interval, down to 26: 1280 and 1920 get the same.
    void movementPaceFollowsTheScreenWidth_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("interval");
        QTest::newRow("640") << 640 << 50;
        QTest::newRow("800") << 800 << 40;
        QTest::newRow("1024") << 1024 << 32;
        QTest::newRow("1280") << 1280 << 26;
        QTest::newRow("1920") << 1920 << 26;
    }

    void movementPaceFollowsTheScreenWidth()
    {
        QFETCH(int, screen);
        QFETCH(int, interval);
        QCOMPARE(TForm1::movementInterval(screen), interval);
    }
};

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
