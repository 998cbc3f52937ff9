#include "zorvell_fixture.h"

#include "platform/error.h"
#include "platform/guard.h"

#include <QElapsedTimer>

using namespace platform;

namespace {

// Sizes the window so that its client area is exactly w × h.
void setClientSize(ZorvellFixture& f, int w, int h)
{
    for (int i = 0; i < 3; ++i) {
        f.form->resize(f.form->width() + w - f.form->clientWidth(), f.form->height() + h - f.form->clientHeight());
        f.settle();
    }
    QCOMPARE(f.form->clientWidth(), w);
    QCOMPARE(f.form->clientHeight(), h);
}

} // namespace

class ObstaclesTest : public QObject {
    Q_OBJECT

private slots:
    void bubblesKeepToTheirBandsAndColoursFollowTheDiameter()
    {
        ZorvellFixture f;
        setClientSize(f, 700, 476);
        f.form->refresh();
        // Each try takes a diameter offset, x and y. r = 34; the bands are
        // 70 < y < 136 and 340 < y < 408; x must lie in 2d < x < W - 2d.
        f.randoms = {0, 200, 70,  // y on the band's edge: tried again
                     0, 60, 100,  // x too near the edge for d = 34: again
                     1, 200, 71}; // d = 35, odd: accepted
        for (int i = 1; i < 14; ++i)
            f.randoms.insert(f.randoms.end(), {0, 400, 345}); // d = 34, even
        f.form->bubblor();
        QVERIFY(f.randoms.empty()); // exactly 14 bubbles were drawn
        QCOMPARE(f.at(200 + 17, 71 + 17), clAqua);
        QCOMPARE(f.at(400 + 17, 345 + 17), clFuchsia);
        QCOMPARE(f.at(60 + 17, 100 + 17), clBlack);
    }

    // On a tall arena r + offset goes past 127; the bubble stays 127 across.
    void aBubbleIsAtMost127Across()
    {
        ZorvellFixture f;
        setClientSize(f, 1200, 1000);
        f.form->refresh();
        // r = 71, so the offset 70 asks for 141; bands 145 < y < 286 and 714 < y < 857.
        f.randoms = {70, 500, 150};
        for (int i = 1; i < 1000 / 34; ++i)
            f.randoms.insert(f.randoms.end(), {0, 1000, 750});
        f.form->bubblor();
        QVERIFY(f.randoms.empty());
        QCOMPARE(f.at(500 + 63, 150 + 63), clAqua); // 127 is odd
        QCOMPARE(f.at(500 + 125, 150 + 63), clAqua);
        QCOMPARE(f.at(500 + 126, 150 + 63), clBlack); // its outline
        QCOMPARE(f.at(500 + 133, 150 + 63), clBlack); // inside a 141 bubble
    }

    // With no room for the frame (a height of 0 or less) the search for a
    // tractor's height ends at once instead of drawing random numbers for ever.
    void aTractorHeightIsFoundOnAFrameWithNoHeight_data()
    {
        QTest::addColumn<int>("frameHeight");
        QTest::newRow("0") << 0;
        QTest::newRow("negative") << -7;
    }

    void aTractorHeightIsFoundOnAFrameWithNoHeight()
    {
        QFETCH(int, frameHeight);
        ZorvellFixture f;
        f.form->Shape1->setHeight(frameHeight);
        int draws = 0;
        services().random = [&](int) {
            if (++draws > 1000)
                throw Error("the height search does not end");
            return 0;
        };
        QVERIFY(guarded([&] { f.form->bil(); }));
        QCOMPARE(f.form->bilR->top(), 31);
        QCOMPARE(draws, 2); // the side, then one height
    }

    void aTractorPassRunsFromEntryToItsFarLimit()
    {
        ZorvellFixture f;
        f.form->SoundOn1->setChecked(false);
        GameState::speed = 3;
        const int h = f.form->Shape1->height();
        f.randoms = {1, (6 * h) / 14, 0}; // bilL; a first height in the gap, then 0
        f.form->startabil();
        QCOMPARE(GameState::carSide, std::uint8_t(1));
        QVERIFY(f.form->bilL->visible());
        QCOMPARE(f.form->bilL->left(), f.form->clientWidth() + 50);
        QCOMPARE(f.form->bilL->top(), 31);
        QVERIFY(f.form->biltimer2.enabled());

        f.form->startabil(); // a pass is running: ignored
        QCOMPARE(f.form->bilL->left(), f.form->clientWidth() + 50);

        f.randoms = {2345};
        int ticks = 0;
        while (f.form->biltimer2.enabled() && ticks < 1000) {
            f.form->flyttabil();
            ++ticks;
        }
        QVERIFY(f.form->bilL->left() < -150);
        QVERIFY(!f.form->bilL->visible());
        QCOMPARE(f.form->biltimer.interval(), 1000 + 2345);
        QCOMPARE(ticks, (f.form->clientWidth() + 50 + 150) / 6 + 1);
    }

    void aTractorWipesTheTrailsItDrivesOver()
    {
        ZorvellFixture f;
        GameState::speed = 10;
        GameState::carSide = 0;
        f.form->bilR->setTop(100);
        f.form->bilR->setLeft(-150);
        f.form->bilR->show();
        f.arena().setPixel(300, 120, clRed);
        for (int i = 0; i < 60 && f.form->bilR->left() < 300; ++i)
            f.form->flyttabil();
        f.form->bilR->hide();
        QCOMPARE(f.at(300, 120), clBlack);
    }

    void atSpeedZeroATractorNeverEndsItsPass()
    {
        ZorvellFixture f;
        GameState::speed = 0;
        GameState::carSide = 0;
        f.form->bilR->setLeft(-150);
        f.form->biltimer2.setEnabled(true);
        for (int i = 0; i < 100; ++i)
            f.form->flyttabil();
        QCOMPARE(f.form->bilR->left(), -150);
        QVERIFY(f.form->biltimer2.enabled());
        f.form->biltimer2.setEnabled(false);
    }

    void theTeleportLabelBlinks()
    {
        ZorvellFixture f;
        auto* slide = f.form->slide;
        slide->setFontColor(clRed); // a jump's flash turns silver at the next blink
        f.form->blinka();
        QCOMPARE(slide->fontColor(), clSilver);
        f.form->blinka();
        QCOMPARE(slide->fontColor(), clGray);
        GameState::paused = true;
        f.form->blinka();
        QCOMPARE(slide->fontColor(), clYellow);
        f.form->blinka();
        QCOMPARE(slide->fontColor(), clBlue);
        GameState::paused = false;
    }

    // Nobody sees the label of a minimized or hidden window: its blink rests
    // and, back on the screen, shows the colour its missed blinks give.
    void theBlinkRestsWhileTheWindowCannotBeSeen_data()
    {
        QTest::addColumn<bool>("minimize");
        QTest::newRow("minimized") << true;
        QTest::newRow("hidden") << false;
    }
    void theBlinkRestsWhileTheWindowCannotBeSeen()
    {
        QFETCH(bool, minimize);
        ZorvellFixture f;
        TForm1& form = *f.form;
        QVERIFY(form.seen());
        QVERIFY(form.Timer2.enabled() && !form.Timer2.resting());
        minimize ? form.showMinimized() : form.hide();
        QVERIFY(!form.seen());
        QVERIFY(form.Timer2.resting());
        QVERIFY(form.Timer2.enabled());
        form.slide->setFontColor(clRed); // a jump's flash, unseen
        QElapsedTimer away;
        away.start();
        while (away.elapsed() < 1100) // longer than a blink
            QTest::qWait(int(1100 - away.elapsed()));
        minimize ? form.showNormal() : form.show();
        QTRY_VERIFY_WITH_TIMEOUT(form.seen(), 30000); // once the window system shows it again
        QVERIFY(!form.Timer2.resting());
        const int next = form.Timer2.msToNextTick();
        QVERIFY2(next >= 0 && next <= 1000, qPrintable(QString::number(next)));
        const Color shown = form.slide->fontColor();
        QVERIFY2(shown == clSilver || shown == clGray, qPrintable(QString::number(shown, 16)));
    }

    void optionsSwitchAndClearTheArena()
    {
        ZorvellFixture f;
        QVERIFY(f.form->Teleport1->checked());
        f.arena().setPixel(40, 200, clRed);
        f.form->teleportmeny();
        QVERIFY(!f.form->Teleport1->checked());
        QVERIFY(!f.form->slide->visible());
        QVERIFY(!f.form->Timer2.enabled());
        QCOMPARE(f.at(40, 200), clBlack);
        f.form->teleportmeny();
        QVERIFY(f.form->slide->visible());
        QVERIFY(f.form->Timer2.enabled());

        f.arena().setPixel(40, 200, clRed);
        const bool bubbles = f.form->Stuff1->checked();
        f.form->stuff();
        QCOMPARE(f.form->Stuff1->checked(), !bubbles);
        QCOMPARE(f.at(40, 200), clBlack);

        f.arena().setPixel(40, 200, clRed);
        const bool tractors = f.form->Asfalt1->checked();
        f.form->bilmeny();
        QCOMPARE(f.form->Asfalt1->checked(), !tractors);
        QCOMPARE(f.at(40, 200), clRed); // the tractor option clears nothing
    }
};

QTEST_MAIN(ObstaclesTest)
#include "obstacles_test.moc"
