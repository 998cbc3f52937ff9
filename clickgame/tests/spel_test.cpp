#include "Unit1spel15.h"
#include "cabinet_pictures.h"
#include "platform/recording_dialogs.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <map>

using namespace platform;

namespace {

// Label2's text after Start, and also after a game that ends with 0 points, when no rating
// replaces it.
const QString instruction = QStringLiteral("Tryck på monsterna som pluppar upp ur hålen");

// Which of Image1..Image4 are shown, as a bit mask (bit 0 = Image1).
int shownMask(const Tspel& w)
{
    // Visible means switched on, not seen: a picture 0 high still sets its bit. Image1 and Image3
    // shown give 1 | 4 = 5.
    return (w.Image1->visible() ? 1 : 0) | (w.Image2->visible() ? 2 : 0) | (w.Image3->visible() ? 4 : 0)
        | (w.Image4->visible() ? 8 : 0);
}

// Takes the same bits as shownMask and sets all four pictures, so nothing of an earlier state
// remains; any nonzero result of the mask counts as true.
void setShown(Tspel& w, int mask)
{
    w.Image1->setVisible(mask & 1);
    w.Image2->setVisible(mask & 2);
    w.Image3->setVisible(mask & 4);
    w.Image4->setVisible(mask & 8);
}

// Yellow here means the two upper colour bytes above 0xC0 and the lowest below 0x60: 0xFFFF00
// passes, while white fails on its low byte and black on the other two. A rectangle of no height
// is not searched and gives false.
bool hasYellowText(const Surface& s, const QRect& r)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const Color c = s.pixel(x, y);
            if (((c >> 16) & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) > 0xC0 && (c & 0xFF) < 0x60)
                return true;
        }
    return false;
}

} // namespace

class SpelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<RecordingDialogs> dialogs;
    // Declared after dialogs, so it is destroyed first and the recorder outlives the window.
    std::unique_ptr<Tspel> w;

    Picture* image(int n) const
    {
        return std::array<Picture*, 4>{w->Image1, w->Image2, w->Image3, w->Image4}[n - 1];
    }
    // The map is rebuilt at each call, as every test has a new window. An unknown name makes at()
    // throw instead of giving a null timer.
    Timer* timer(const QString& name) const
    {
        const std::map<QString, Timer*> timers{{"Timer1", w->Timer1}, {"Timer2", w->Timer2},
                                               {"Timer3", w->Timer3}, {"Timer4", w->Timer4},
                                               {"Timer5", w->Timer5}, {"Timer6", w->Timer6},
                                               {"Timer7", w->Timer7}, {"Timer8", w->Timer8},
                                               {"slut", w->slut}};
        return timers.at(name);
    }
    // A click with the real mouse on the window's client area.
    void clickAt(QPoint p) { QTest::mouseClick(&w->surface(), Qt::LeftButton, {}, p); }
    // The offset counts from the picture's top left corner; the click goes to the surface there,
    // whether or not the picture is shown.
    void clickAt(const Picture* monster, int dx, int dy) { clickAt(QPoint(monster->left() + dx, monster->top() + dy)); }
    void pressStart() { QTest::mouseClick(w->Button2, Qt::LeftButton); }
    // Image1 to Image4 in order, as strings, so that one comparison covers all four and matches
    // the lists in the data rows.
    QStringList heights() const
    {
        return {QString::number(w->Image1->height()), QString::number(w->Image2->height()),
                QString::number(w->Image3->height()), QString::number(w->Image4->height())};
    }

private slots:
    void init()
    {
        dialogs = std::make_unique<RecordingDialogs>();
        w = std::make_unique<Tspel>();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get(), 30000));
    }

    void cleanup()
    {
        // Destroyed before the texts are compared, so a box raised while the window closes down
        // counts too.
        w.reset();
        // No handler may have failed into an error box.
        QCOMPARE(dialogs->texts(), QStringList());
        dialogs.reset();
    }

    void windowAtCreation()
    {
        QCOMPARE(w->windowTitle(), QString("spel"));
        QCOMPARE(w->clientWidth(), 529);
        QCOMPARE(w->clientHeight(), 457);
        // The game's icon (given to every window once the first has painted)
        // is drawn for each size a desktop shows, not scaled from one.
        const QList<QSize> iconSizes = clickgame::windowIcon().availableSizes();
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            QVERIFY2(iconSizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
        QCOMPARE(shownMask(*w), 0);
        QCOMPARE(heights(), QStringList({"121", "111", "121", "121"}));
        QVERIFY(w->Label1->caption().isEmpty());
        QVERIFY(w->Label2->caption().isEmpty());
        // The credit names this project and its licence, and fits beside the cabinet.
        QCOMPARE(w->Label3->caption(), QString("© Fyra svenska program, GPL 3+"));
        QVERIFY2(w->Label3->bounds().right() < w->clientWidth(), qPrintable(QString::number(w->Label3->width())));
        // An empty label is a blank's size: a spot, not nothing.
        QVERIFY(w->Label1->width() > 0 && w->Label1->height() > 0);
        QVERIFY(w->Button2->isVisible() && w->Button2->isEnabled());
        QCOMPARE(w->Button2->text(), QString("Start"));
        QCOMPARE(w->Button2->geometry(), QRect(424, 344, 81, 25));
        for (QPushButton* b : {w->Button1, w->Button3, w->Button4, w->Button5})
            QVERIFY(!b->isVisible());
        QCOMPARE(w->score, 0);
    }

    void timerSchedule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("interval");
        QTest::addColumn<bool>("atCreation");
        QTest::addColumn<bool>("afterStart");
        QTest::addColumn<bool>("afterEnd");
        QTest::newRow("Timer1") << "Timer1" << 1656 << false << true << false;
        QTest::newRow("Timer2") << "Timer2" << 2000 << false << true << false;
        QTest::newRow("Timer3") << "Timer3" << 3000 << false << true << false;
        QTest::newRow("Timer4") << "Timer4" << 5724 << false << true << false;
        QTest::newRow("Timer5") << "Timer5" << 1552 << false << true << false;
        QTest::newRow("Timer6") << "Timer6" << 3647 << false << true << false;
        // The end of the game does not switch the last three timers off: Timer7 and slut are
        // rested, which leaves enabled() true, and Timer8 runs on to its next tick.
        QTest::newRow("Timer7") << "Timer7" << 4200 << false << true << true;
        QTest::newRow("Timer8") << "Timer8" << 5600 << true << true << true;
        QTest::newRow("slut") << "slut" << 45000 << false << true << true;
    }
    void timerSchedule()
    {
        QFETCH(QString, name);
        QFETCH(int, interval);
        QFETCH(bool, atCreation);
        QFETCH(bool, afterStart);
        QFETCH(bool, afterEnd);
        Timer* t = timer(name);
        QCOMPARE(t->interval(), interval);
        QCOMPARE(t->enabled(), atCreation);
        pressStart();
        QCOMPARE(t->enabled(), afterStart);
        w->slut->fire();
        QCOMPARE(t->enabled(), afterEnd);
        w->slut->fire(); // later ends stop nothing more
        QCOMPARE(t->enabled(), afterEnd);
    }

    // Outside play the timers that run on would change nothing anybody can
    // see, so they rest and the game sits still; they stay switched on, and
    // Start wakes the height timer in step with its count from creation.
    void timersRestOutsidePlay()
    {
        // The phase is still waiting, so the tick sets the heights and then rests the timer.
        w->Timer8->fire();
        QVERIFY(w->Timer8->resting());
        QVERIFY(w->Timer8->enabled());

        pressStart();
        QVERIFY(!w->Timer8->resting());
        QVERIFY(w->Timer8->msToNextTick() >= 0);
        w->Timer8->fire(); // in play a click may change a height before the next firing
        QVERIFY(!w->Timer8->resting());

        // slutTimer rests Timer7 and itself but leaves Timer8 one more tick, which rests it too
        // now that the phase is over.
        w->slut->fire();
        for (Timer* t : {w->Timer7, w->slut})
            QVERIFY(t->resting());
        QVERIFY(!w->Timer8->resting()); // heights may still differ from its own
        w->Timer8->fire();
        QCOMPARE(heights(), QStringList({"0", "133", "113", "0"}));
        for (Timer* t : {w->Timer7, w->Timer8, w->slut}) {
            QVERIFY(t->resting());
            QVERIFY(t->enabled());
        }
    }

    void startIsOneGamePerRun()
    {
        pressStart();
        QVERIFY(!w->Button2->isEnabled());
        QCOMPARE(w->Label1->caption(), QString("Du har 0 poäng"));
        QCOMPARE(w->Label2->caption(), instruction);
        QVERIFY(hasYellowText(w->surface(), w->Label1->bounds()));
        QVERIFY(hasYellowText(w->surface(), w->Label2->bounds()));
        pressStart(); // a disabled button takes no click
        QCOMPARE(w->score, 0);
        w->slut->fire();
        QVERIFY(!w->Button2->isEnabled());
        QVERIFY(w->Button2->isVisible());
    }

    // Start is the window's only control for the keyboard: it holds the
    // focus from the beginning, also after a click on the cabinet, and Space
    // or Enter starts the game.
    void startFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }
    void startFromTheKeyboard()
    {
        QFETCH(int, key);
        // There is no focus widget to compare until the window is active.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get(), 30000));
        QCOMPARE(QApplication::focusWidget(), w->Button2);
        // Image1 is still hidden, so the click lands on the surface, whose NoFocus policy leaves
        // the focus on the button.
        clickAt(w->Image1, 52, 40);
        QCOMPARE(QApplication::focusWidget(), w->Button2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QVERIFY(!w->Button2->isEnabled());
        // Start's handler is what enables slut, so this shows that it really ran.
        QVERIFY(w->slut->enabled());
        QCOMPARE(w->Label2->caption(), instruction);
    }

    // In all rows but Timer1's, the before mask also holds a picture the handler does not touch,
    // which must come through unchanged. For Timer2, 1 | 2 becomes 2 | 4: Image1 goes, Image3
    // comes and Image2 stays.
    void timersSwitchOnlyWhatIsShown_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("Timer1 shows Image1") << "Timer1" << 0 << 1;
        QTest::newRow("Timer2 swaps Image1 for Image3") << "Timer2" << (1 | 2) << (2 | 4);
        QTest::newRow("Timer3 swaps Image3 for Image4") << "Timer3" << (4 | 1) << (8 | 1);
        QTest::newRow("Timer4 shows Image3") << "Timer4" << 8 << (8 | 4);
        QTest::newRow("Timer5 hides Image3") << "Timer5" << (4 | 2) << 2;
        QTest::newRow("Timer6 swaps Image4 for Image2") << "Timer6" << (8 | 4) << (2 | 4);
        QTest::newRow("Timer7 hides Image2") << "Timer7" << (2 | 1) << 1;
    }
    void timersSwitchOnlyWhatIsShown()
    {
        QFETCH(QString, name);
        QFETCH(int, before);
        QFETCH(int, after);
        pressStart();
        setShown(*w, before);
        const QStringList heightsBefore = heights();
        timer(name)->fire();
        QCOMPARE(shownMask(*w), after);
        QCOMPARE(heights(), heightsBefore);
    }

    // Waits for real ticks; the macro keeps running the event loop until Image1 is visible or the
    // limit is reached.
    void timersDriveTheMonstersInRealTime()
    {
        pressStart();
        // Timer5 (1552 ms) and Timer1 (1656 ms) come first: Image1 appears,
        // however late a busy machine delivers them.
        QTRY_VERIFY_WITH_TIMEOUT(w->Image1->visible(), 30000);
        QVERIFY(w->Timer1->enabled());
    }

    void nothingCanBeHitBeforeStart()
    {
        // The first pass meets the heights of creation, the second those of Timer8: 0, 133, 113,
        // 0. In the second, Image2 and Image3 are high enough for row 40, so being hidden is what
        // keeps them from being hit.
        for (int pass = 0; pass < 2; ++pass) {
            for (int n = 1; n <= 4; ++n)
                clickAt(image(n), image(n)->width() / 2, 40);
            QCOMPARE(w->score, 0);
            QCOMPARE(shownMask(*w), 0);
            w->Timer8->fire(); // heights change, visibility does not
        }
        QVERIFY(w->Label1->caption().isEmpty());
    }

    void clickOnVisibleMonsterScores_data()
    {
        QTest::addColumn<int>("monster");
        QTest::addColumn<QStringList>("heightsAfter");
        // The hit picture goes to 0 and its partner to 113; the other pair keeps its heights.
        QTest::newRow("Image1") << 1 << QStringList({"0", "113", "121", "121"});
        QTest::newRow("Image2") << 2 << QStringList({"113", "0", "121", "121"});
        QTest::newRow("Image3") << 3 << QStringList({"121", "111", "0", "113"});
        QTest::newRow("Image4") << 4 << QStringList({"121", "111", "113", "0"});
    }
    void clickOnVisibleMonsterScores()
    {
        QFETCH(int, monster);
        QFETCH(QStringList, heightsAfter);
        pressStart();
        Picture* m = image(monster);
        m->show();
        // Row 40 lies inside the bitmap of each monster, so the same offset serves for all four.
        const QPoint head(m->left() + m->width() / 2, m->top() + 40);
        const Color drawn = w->surface().pixel(head.x(), head.y());
        QCOMPARE(drawn, fromQRgb(m->image().pixel(m->width() / 2, 40)));
        QVERIFY(drawn != fromQRgb(w->ff->image().pixel(head))); // the monster covers the cabinet

        clickAt(head);
        QCOMPARE(w->score, 1);
        QCOMPARE(w->Label1->caption(), QString("Du har 1 poäng"));
        QCOMPARE(heights(), heightsAfter);
        QVERIFY(m->visible()); // still shown, but 0 high: gone from the screen
        QCOMPARE(w->surface().pixel(head.x(), head.y()), fromQRgb(w->ff->image().pixel(head)));

        clickAt(head); // the same spot again
        QCOMPARE(w->score, 1);
        QCOMPARE(w->Label1->caption(), QString("Du har 1 poäng"));
    }

    void hiddenButtonsShareTheMonsterHandlers_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("heightsAfter");
        QTest::newRow("Button1 is Image1's") << "Button1" << QStringList({"0", "113", "121", "121"});
        QTest::newRow("Button4 is Image2's") << "Button4" << QStringList({"113", "0", "121", "121"});
        QTest::newRow("Button5 is Image3's") << "Button5" << QStringList({"121", "111", "0", "113"});
        QTest::newRow("Button3 is Image4's") << "Button3" << QStringList({"121", "111", "113", "0"});
    }
    void hiddenButtonsShareTheMonsterHandlers()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, heightsAfter);
        const std::map<QString, QPushButton*> buttons{
            {"Button1", w->Button1}, {"Button3", w->Button3}, {"Button4", w->Button4}, {"Button5", w->Button5}};
        // click() works on a hidden button as long as it is enabled. Start is not needed, as the
        // handlers do not look at the phase.
        buttons.at(button)->click();
        QCOMPARE(w->score, 1);
        QCOMPARE(heights(), heightsAfter);
    }

    void cutMonsterTakesClicksOnlyAboveItsHeight()
    {
        pressStart();
        w->Image2->show();
        clickAt(w->Image2, 52, 40); // Image1 goes to 113 of its 121 rows
        QCOMPARE(w->score, 1);
        w->Image1->show();
        // A height of 113 covers rows 0 to 112, so row 116 misses and row 110 hits.
        clickAt(w->Image1, 52, 116); // in the cut-off rows
        QCOMPARE(w->score, 1);
        clickAt(w->Image1, 52, 110);
        QCOMPARE(w->score, 2);
    }

    void image2TakesClicksBelowItsBitmap()
    {
        pressStart();
        w->Image2->show();
        const QPoint below(w->Image2->left() + 52, w->Image2->top() + 125); // row 125 of 111
        clickAt(below);
        QCOMPARE(w->score, 0); // at its bitmap's height the point is not Image2's

        w->Timer8->fire(); // Image2 to 133 rows
        QCOMPARE(w->Image2->height(), 133);
        // Below the bitmap the cabinet shows through.
        QCOMPARE(w->surface().pixel(below.x(), below.y()), fromQRgb(w->ff->image().pixel(below)));
        clickAt(below);
        QCOMPARE(w->score, 1);
        QCOMPARE(w->Image1->height(), 113);

        w->Image1->show();
        clickAt(w->Image1, 52, 40); // Image2 back to 113, still past its bitmap
        QCOMPARE(w->score, 2);
        QCOMPARE(w->Image2->height(), 113);
        // Row 112 is the last of the 113 and lies past the bitmap's rows 0 to 110.
        clickAt(w->Image2, 52, 112);
        QCOMPARE(w->score, 3);
    }

    void timer8BeforeAndAfterStart()
    {
        // The window has been open longer than 5.6 s when Start comes.
        w->Timer8->fire();
        QCOMPARE(heights(), QStringList({"0", "133", "113", "0"}));
        pressStart();
        QVERIFY(w->Timer8->enabled());

        w->Timer1->fire(); // Image1 shown, but 0 high: unseen
        QVERIFY(w->Image1->visible());
        clickAt(w->Image1, 52, 40);
        QCOMPARE(w->score, 0);
        w->Timer6->fire(); // Image2 shown at 133
        clickAt(w->Image2, 52, 40);
        QCOMPARE(w->score, 1);
        QCOMPARE(w->Image1->height(), 113);
        clickAt(w->Image1, 52, 40); // now it can be seen and hit
        QCOMPARE(w->score, 2);
        QCOMPARE(w->Image2->height(), 113);
        w->Timer8->fire(); // the next firing sets Image2 back to 133
        QCOMPARE(heights(), QStringList({"0", "133", "113", "0"}));

        // Image4 has been 0 high since the last Timer8 tick, so showing it is not enough; it takes
        // the hit on Image3 to raise it to 113.
        w->Timer3->fire(); // Image4 shown, 0 high
        clickAt(w->Image4, 48, 40);
        QCOMPARE(w->score, 2);
        w->Timer4->fire();
        clickAt(w->Image3, 52, 40); // raises Image4
        QCOMPARE(w->score, 3);
        clickAt(w->Image4, 48, 40);
        QCOMPARE(w->score, 4);
        QCOMPARE(w->Label1->caption(), QString("Du har 4 poäng"));
    }

    // The rows stand on both sides of each limit, since the limits are exclusive: 13 still gets
    // the first message and 14 the second.
    void rating_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<QString>("message");
        QTest::newRow("0") << 0 << instruction;
        QTest::newRow("1") << 1 << "Du fick bara 1 poäng!";
        QTest::newRow("13") << 13 << "Du fick bara 13 poäng!";
        QTest::newRow("14") << 14 << "Du fick 14 poäng, men får träna mera!";
        QTest::newRow("20") << 20 << "Du fick 20 poäng, men får träna mera!";
        QTest::newRow("21") << 21 << "Bra! Du fick 21 poäng";
        QTest::newRow("32") << 32 << "Bra! Du fick 32 poäng";
        QTest::newRow("33") << 33 << "Du fick hela 33poäng, det är mycket bra! ";
        QTest::newRow("42") << 42 << "Du fick hela 42poäng, det är mycket bra! ";
        QTest::newRow("43") << 43 << "Du fick 43 poäng. Det är otroligt bra";
        QTest::newRow("56") << 56 << "Du fick 56 poäng. Det är otroligt bra";
        QTest::newRow("57") << 57 << "Du fick 57 poäng, nu tror vi att du fuskar";
        QTest::newRow("250") << 250 << "Du fick 250 poäng, nu tror vi att du fuskar";
    }
    void rating()
    {
        QFETCH(int, score);
        QFETCH(QString, message);
        pressStart();
        // Score by playing: the hidden buttons run the monsters' own handlers.
        for (int i = 0; i < score; ++i)
            (i % 2 ? w->Button3 : w->Button1)->click();
        // Each click adds one point, whatever the pictures' heights or visibility, so the loop
        // reaches the wanted score exactly.
        QCOMPARE(w->score, score);
        w->slut->fire();
        // slutTimer fills the limits; until then all six are 0.
        QCOMPARE(w->ratingLimits, (std::array<std::int32_t, 6>{0, 13, 20, 32, 42, 56}));
        QCOMPARE(w->Label2->caption(), message);
    }

    void overState()
    {
        pressStart();
        w->Image1->show();
        // One point, so that the end has a rating to show and Label2's text must change.
        clickAt(w->Image1, 52, 40);
        // Timer2 hides Image1 and shows Image3, then Timer6 shows Image2, which leaves two
        // pictures for the end to hide.
        w->Timer2->fire();
        w->Timer6->fire();
        QVERIFY(shownMask(*w) != 0);
        QVERIFY(hasYellowText(w->surface(), w->Label1->bounds()));
        // Kept from before the end: afterwards the label has no height, and a search of its own
        // bounds would find no yellow whatever was drawn.
        const QRect scoreLine = w->Label1->bounds();

        w->slut->fire();
        QCOMPARE(shownMask(*w), 0);
        QCOMPARE(w->Label1->height(), 0);
        QVERIFY(!hasYellowText(w->surface(), scoreLine)); // the score line is gone
        QCOMPARE(w->Label2->caption(), QString("Du fick bara 1 poäng!"));
        QVERIFY(!w->Button2->isEnabled());
        for (int n = 1; n <= 4; ++n) // the cabinet alone shows where the monsters were
            QCOMPARE(w->surface().pixel(image(n)->left() + 40, image(n)->top() + 40),
                     fromQRgb(w->ff->image().pixel(image(n)->left() + 40, image(n)->top() + 40)));

        // What still runs changes nothing on the screen.
        const QImage shown = w->surface().image().copy();
        // Timer8 does change the heights of the pictures here, but with all four hidden no pixel
        // may change.
        w->Timer7->fire();
        w->Timer8->fire();
        w->slut->fire();
        QCOMPARE(w->surface().image(), shown);
        QCOMPARE(shownMask(*w), 0);
        QCOMPARE(w->Label1->height(), 0);
        QCOMPARE(w->score, 1);
        // The heights are now 0, 133, 113, 0, so for Image2 and Image3 it is the hidden state that
        // keeps the click from scoring.
        for (int n = 1; n <= 4; ++n)
            clickAt(image(n), image(n)->width() / 2, 40);
        QCOMPARE(w->score, 1);
    }
};

// The main() made here creates the QApplication that the window needs and returns nonzero when a
// test fails; the moc include supplies the meta-object code for a class declared in a .cpp file.
QTEST_MAIN(SpelTest)
#include "spel_test.moc"
