/*
 * Drives the help, about, custom speed and splash windows with mouse, keys and direct calls, and
 * checks what they show, which sounds they play and what they change in the game. WithWindows
 * starts the game form, creates the first three windows for it and sets the global pointers
 * through which visahelp(), visaabout() and userspeed() reach them. Help and custom speed open
 * modally from the game, so checks made during that time go through whileModal(). Sounds are read
 * from a recording backend, by player name, as the list of files played. Time-dependent parts
 * replace services().tickCount or fire the timer by hand.
 */
#include "zorvell_fixture.h"

#include <QAbstractTextDocumentLayout>
#include <QSlider>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

using namespace platform;

namespace {

// Bubbles and tractors are off, so no obstacles get in the way, and Firsttime=0 keeps this from
// being a first start.
const QByteArray plainIni = "[Options]\r\nStuff=0\r\nAsphalt=0\r\nMenuPop=1\r\n[Settings]\r\nFirsttime=0\r\n";

// The game window with its three side windows, reachable as the game reaches them.
struct WithWindows : ZorvellFixture {
    // The base class has already built the form when this body runs, so form.get() can be handed
    // to the three windows.
    explicit WithWindows(const QByteArray& ini = plainIni)
        : ZorvellFixture(ini)
    {
        help = std::make_unique<THelpme>(form.get());
        about = std::make_unique<TAboutme>(form.get());
        custom = std::make_unique<Tspeedin>(form.get());
        Helpme = help.get();
        Aboutme = about.get();
        speedin = custom.get();
        // Drops what the start and the creation of the windows recorded, so played() lists only
        // what the test itself causes.
        sound.clear();
    }
    // The pointers are cleared first, while the windows still exist. The members are destroyed
    // after this body and the base class with the form after them, so the windows go before the
    // form they were made for.
    ~WithWindows()
    {
        Helpme = nullptr;
        Aboutme = nullptr;
        speedin = nullptr;
    }

    // A left click on a picture of a side window's surface, in two halves.
    static void press(Surface& s, const GraphicControl& c)
    {
        QTest::mousePress(&s, Qt::LeftButton, {}, c.bounds().center());
    }
    // Takes a point instead of a control: by now the press has swapped the pictures, and the
    // release belongs to the place, whichever picture shows there.
    static void release(Surface& s, const QPoint& at)
    {
        QTest::mouseRelease(&s, Qt::LeftButton, {}, at);
    }
    static void click(Surface& s, const GraphicControl& c)
    {
        const QPoint at = c.bounds().center();
        press(s, c);
        release(s, at);
    }

    // Opens a modal window through `open` and runs `inside` while it shows.
    static void whileModal(QDialog& dialog, const std::function<void()>& open, const std::function<void()>& inside)
    {
        // open() blocks in the dialog's own event loop. The zero timer is queued before that and
        // fires inside the loop, with the dialog showing. A failed check in `inside` returns from
        // that function only, so the dialog is still closed and open() can return. `ran` catches
        // an open() that came back without the loop having run the timer.
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ran = true;
            QVERIFY(dialog.isVisible());
            inside();
            if (dialog.isVisible())
                dialog.close();
        });
        open();
        QVERIFY(ran);
        QVERIFY(!dialog.isVisible());
    }

    std::unique_ptr<THelpme> help;
    std::unique_ptr<TAboutme> about;
    std::unique_ptr<Tspeedin> custom;
};

const QString page1Caption = QStringLiteral(" Hjälp                       [ sida  1 av 2 ]");
const QString page2Caption = QStringLiteral(" Hjälp                       [ sida  2 av 2 ]");
// Has no leading space but one more in the gap, so it is 45 characters long like page1Caption. It
// is the title after OK has taken the window back to page 1.
const QString okCaption = QStringLiteral("Hjälp                        [ sida  1 av 2 ]");

// isHidden() asks for a control's own state, where isVisible() would be false in a closed window;
// the check is also used after OK has closed the help. The title is left to the caller, since page
// 1 can have either of two.
void checkPage1(THelpme& h)
{
    QVERIFY(!h.Memo1->isHidden());
    QVERIFY(h.Memo2->isHidden());
    QVERIFY(!h.sp1->isEnabled());
    QVERIFY(h.sp2->isEnabled());
    QVERIFY(!h.Panel1->isHidden());
    QCOMPARE(h.Panel1->text(), QString("<< klicka !"));
    for (QToolButton* key : {h.b1, h.b2, h.b3, h.b4})
        QVERIFY(!key->isHidden());
}

// Page 2 has a single title, so it is checked here. The key demonstration belongs to page 1 and
// must be gone.
void checkPage2(THelpme& h)
{
    QVERIFY(h.Memo1->isHidden());
    QVERIFY(!h.Memo2->isHidden());
    QVERIFY(h.sp1->isEnabled());
    QVERIFY(!h.sp2->isEnabled());
    QVERIFY(h.Panel1->isHidden());
    for (QToolButton* key : {h.b1, h.b2, h.b3, h.b4})
        QVERIFY(key->isHidden());
    QCOMPARE(h.windowTitle(), page2Caption);
}

// Blank lines stay in the list as empty strings, so an index here equals the number of the text
// block in the document.
QStringList linesOf(const QTextEdit* memo) { return memo->toPlainText().split(QChar('\n')); }

} // namespace

// GameState outlives each fixture. Constructing the fixture sets popSounds from MenuPop, so a test
// that wants a certain value assigns it after that.
class SideWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void theHelpWindowTurnsItsPages()
    {
        WithWindows f;
        THelpme& h = *f.help;
        QCOMPARE(h.windowTitle(), page1Caption);
        // The name with its leading space, the gap and the bracketed part: 45 characters. A gap
        // that lost or gained a space shows up here as a number.
        QCOMPARE(page1Caption.size(), 6 + 23 + 16);
        checkPage1(h);
        QTest::mouseClick(h.sp2, Qt::LeftButton);
        checkPage2(h);
        QTest::mouseClick(h.sp1, Qt::LeftButton);
        checkPage1(h);
        QCOMPARE(h.windowTitle(), page1Caption);
    }

    void theHelpPagesKeepTheirLinesAndTheKeysSitInTheBlankOnes()
    {
        WithWindows f;
        THelpme& h = *f.help;
        h.show();
        const QStringList page1 = linesOf(h.Memo1);
        QCOMPARE(page1.size(), 22); // a title line, then the page
        QCOMPARE(page1[1], QString(52, QChar('*')));
        QCOMPARE(page1[13], QStringLiteral("Spelare 1 =  RÖD LINJE + följande styr-tangenter "));
        QCOMPARE(page1[14], QStringLiteral("                   ( vänster,upp,ner,höger; Klicka på varje ! ) :"));
        QCOMPARE(page1[21], QStringLiteral("Spelare 2 = GRÖN LINJE + pil-tangenterna (till höger)."));
        const QStringList page2 = linesOf(h.Memo2);
        QCOMPARE(page2.size(), 23); // the page, a greeting and an empty line
        QCOMPARE(page2[4], QStringLiteral(" 3)  Steer with the keys described on the previous page. "));
        QCOMPARE(page2[14], QStringLiteral(" # TELEPORT:          \"Teleporterar\" dig till motsatta sidan   "));
        QCOMPARE(page2[19], QStringLiteral("Tips: Omringa motspelaren och få honom att krascha!"));
        QVERIFY(page2[20].isEmpty());
        QVERIFY(!page2[21].isEmpty());
        QVERIFY(page2[22].isEmpty());

        // Nothing wraps, and every line is within the box.
        for (QTextEdit* memo : {h.Memo1, h.Memo2}) {
            QAbstractTextDocumentLayout* layout = memo->document()->documentLayout();
            for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next()) {
                // A block laid out in more than one line has been wrapped.
                QCOMPARE(b.layout()->lineCount(), 1);
                const QRectF r = layout->blockBoundingRect(b);
                QVERIFY2(r.bottom() <= memo->height(), qPrintable(b.text()));
                // Measures the line's own text width and keeps 8 pixels of the box free beside it.
                QVERIFY2(b.layout()->lineAt(0).naturalTextWidth() + 8 <= memo->width(), qPrintable(b.text()));
            }
        }
        // The key demonstration stands in the blank lines under player 1's lines.
        QAbstractTextDocumentLayout* layout = h.Memo1->document()->documentLayout();
        const QTextDocument* doc = h.Memo1->document();
        const qreal belowPlayer1 = layout->blockBoundingRect(doc->findBlockByNumber(14)).bottom();
        const qreal player2 = layout->blockBoundingRect(doc->findBlockByNumber(21)).top();
        for (QWidget* w : {static_cast<QWidget*>(h.b1), static_cast<QWidget*>(h.b2), static_cast<QWidget*>(h.b3),
                           static_cast<QWidget*>(h.b4), static_cast<QWidget*>(h.Panel1)}) {
            QVERIFY(w->geometry().top() >= belowPlayer1);
            QVERIFY(w->geometry().bottom() <= player2 + 4); // into the next line's leading, above its letters
        }
    }

    void theKeyDemonstration_data()
    {
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("caption");
        // The row names are the keyboard keys, and the buttons are not numbered in their order: E
        // is b1, F is b2, D is b3 and S is b4. A click on the panel itself empties it.
        QTest::newRow("E") << "b1" << "'E'=UPP";
        QTest::newRow("S") << "b4" << "'S'=VÄNSTER";
        QTest::newRow("D") << "b3" << "'D'=NER";
        QTest::newRow("F") << "b2" << "'F'=HÖGER";
        QTest::newRow("panel") << "Panel1" << "";
    }

    void theKeyDemonstration()
    {
        QFETCH(QString, clicked);
        QFETCH(QString, caption);
        WithWindows f;
        THelpme& h = *f.help;
        GameState::popSounds = true;
        h.show();
        QHash<QString, QWidget*> controls{{"b1", h.b1}, {"b2", h.b2}, {"b3", h.b3}, {"b4", h.b4}, {"Panel1", h.Panel1}};
        // No row expects this text, so a click that changes nothing fails in each of them.
        h.Panel1->setText("x");
        QTest::mouseClick(controls[clicked], Qt::LeftButton);
        QCOMPARE(h.Panel1->text(), caption);
        QCOMPARE(f.played("mph"), QStringList{"speedhlp.wav"});
    }

    void okGoesBackToPage1AndTheCloseBoxKeepsThePage()
    {
        WithWindows f;
        THelpme& h = *f.help;
        h.show();
        // Turns to page 2 by a direct call; closing and showing the window again must leave it
        // there.
        h.sp2Click();
        h.close();
        h.show();
        checkPage2(h);

        // The press only swaps the OK picture for its pressed twin. The release swaps them back,
        // closes the window and returns to page 1.
        WithWindows::press(h.surface(), *h.okbutt);
        QVERIFY(!h.okbutt->visible());
        QVERIFY(h.okbuttakt->visible());
        WithWindows::release(h.surface(), h.okbutt->bounds().center());
        QVERIFY(h.okbutt->visible());
        QVERIFY(!h.okbuttakt->visible());
        QVERIFY(!h.isVisible());
        checkPage1(h);
        QCOMPARE(h.windowTitle(), okCaption);
        QCOMPARE(okCaption.size(), 5 + 24 + 16);
    }

    void theHelpOpensModallyOverAWipedArena()
    {
        WithWindows f;
        f.form->Start1Click();
        f.form->bilL->show();
        f.arena().setPixel(100, 100, clRed);
        f.sound.clear();
        // The checks run while the help is open, so the arena must have been wiped and the tractor
        // hidden before the window came up, not after it closed.
        WithWindows::whileModal(*f.help, [&] { f.form->visahelp(); }, [&] {
            QVERIFY(f.help->isModal());
            QVERIFY(QApplication::activeModalWidget() == f.help.get());
            QCOMPARE(f.at(100, 100), clBlack);
            QVERIFY(!f.form->bilL->visible());
            QCOMPARE(f.played("mp1"), QStringList{"about.wav"});
        });
    }

    void theHelpClicks_data()
    {
        QTest::addColumn<bool>("popSounds");
        QTest::newRow("MenuPop on") << true;
        QTest::newRow("MenuPop off") << false;
    }

    // The steps depend on each other: "<" is disabled on page 1 and only works once the click on
    // ">" has turned to page 2. A pressed ">" is green and a pressed "<" red; after the release
    // each returns to its own resting colour.
    void theHelpClicks()
    {
        QFETCH(bool, popSounds);
        WithWindows f;
        THelpme& h = *f.help;
        GameState::popSounds = popSounds;
        h.show();
        const QColor windowText = QApplication::palette().color(QPalette::WindowText);

        // The disabled "<" gives neither sound nor colour.
        QTest::mousePress(h.sp1, Qt::LeftButton);
        QCOMPARE(h.sp1->palette().color(QPalette::Active, QPalette::ButtonText), QColor(Qt::black));
        QTest::mouseRelease(h.sp1, Qt::LeftButton);

        QTest::mousePress(h.sp2, Qt::LeftButton);
        QCOMPARE(h.sp2->palette().color(QPalette::Active, QPalette::ButtonText), QColor(0, 255, 0));
        QTest::mouseRelease(h.sp2, Qt::LeftButton);
        QCOMPARE(h.sp2->palette().color(QPalette::Active, QPalette::ButtonText), windowText);
        QTest::mousePress(h.sp1, Qt::LeftButton);
        QCOMPARE(h.sp1->palette().color(QPalette::Active, QPalette::ButtonText), QColor(255, 0, 0));
        QTest::mouseRelease(h.sp1, Qt::LeftButton);
        QCOMPARE(h.sp1->palette().color(QPalette::Active, QPalette::ButtonText), QColor(Qt::black));
        // Ends the page sound as if it had played out, so the key button's sound starts on a
        // silent player.
        f.sound.finish("mph");
        QTest::mouseClick(h.b1, Qt::LeftButton);
        WithWindows::click(h.surface(), *h.okbutt);
        h.show();
        WithWindows::click(h.surface(), *h.okbutt);

        // With MenuPop off, not one event may be recorded, on any player.
        if (!popSounds) {
            QVERIFY(f.sound.events.empty());
            return;
        }
        // The page sound is not restarted while it sounds; OK is always opened afresh.
        QCOMPARE(f.played("mph"), QStringList({"pophelp.wav", "speedhlp.wav", "ok2.wav", "ok2.wav"}));
        // Counts the open operations themselves, as two played entries alone would not show that
        // the file was opened anew for the second OK.
        int okOpens = 0;
        for (const auto& e : f.sound.events)
            okOpens += e.player == "mph" && e.op == RecordingMediaBackend::Op::Open && e.file.endsWith("ok2.wav");
        QCOMPARE(okOpens, 2);
    }

    void closingTheGameClosesTheHelpPlayer()
    {
        WithWindows f;
        GameState::popSounds = true;
        // The page sound must really be sounding first; otherwise the check that quitting cuts it
        // off would prove nothing.
        f.help->klickljud(1);
        QVERIFY(!f.sound.sounding("mph").isEmpty());
        f.form->quitta();
        QVERIFY(f.sound.openFile("mph").isEmpty());
        QVERIFY(f.sound.cutOff("mph", SoundFiles::path("pophelp.wav")));
    }

    void userspeedStopsTheGameAndShowsTheCustomSpeed()
    {
        // The stored speed of 25 lies above the slider's end at 20, and Asphalt=1 turns the
        // tractors on, so their timers have something to stop.
        WithWindows f("[Options]\r\nStuff=0\r\nAsphalt=1\r\nuLevel=25\r\n[Settings]\r\nFirsttime=0\r\n");
        QCOMPARE(GameState::userSpeed, std::int8_t(25));
        f.form->Start1Click();
        // Puts a tractor pass under way, so that both tractor timers and the picture are there for
        // the dialog to clear away.
        f.form->biltimer2.setEnabled(true);
        f.form->bilR->show();
        QVERIFY(f.form->Timer1.enabled());
        f.sound.clear();
        Tspeedin& d = *f.custom;
        WithWindows::whileModal(d, [&] { f.form->userspeed(); }, [&] {
            QVERIFY(d.isModal());
            QVERIFY(!f.form->Timer1.enabled());
            QVERIFY(!f.form->biltimer.enabled());
            QVERIFY(!f.form->biltimer2.enabled());
            QVERIFY(!f.form->bilR->visible());
            QVERIFY(!GameState::running);
            // The slider stops at its maximum of 20, while the label shows the stored 25 as it is.
            // As the limiting counts as no movement, the range text stays and lastTrackPos keeps
            // its 0.
            QCOMPARE(d.SpinEdit1->value(), 20);
            QCOMPARE(d.speed->caption(), QString("25"));
            QCOMPARE(d.l1->caption(), QString("1=LÅNGSAMT ... 20=SNABBT"));
            QCOMPARE(d.lastTrackPos, std::int8_t(0)); // the limit was no notice
            QCOMPARE(f.played("mp1"), QStringList{"about.wav"});
        });
        // whileModal() has closed the dialog without OK, yet the slider's 20 becomes the speed, is
        // kept as the user's own and shows in the menu.
        QCOMPARE(GameState::chosenSpeed, 20);
        QCOMPARE(GameState::userSpeed, std::int8_t(20));
        QCOMPARE(GameState::speed, std::int8_t(20));
        QVERIFY(f.form->User1->checked());
        QCOMPARE(f.form->User1->caption(), QString("&Egen...  ( - 20 - )"));
        for (MenuItem* preset : {f.form->Rookie1, f.form->Amatr1, f.form->Pro1})
            QVERIFY(!preset->checked());
        QCOMPARE(f.played("mp1"), QStringList{"about.wav"}); // no speed sound
    }

    void okAtThirteenMakesItTheSpeed()
    {
        WithWindows f;
        GameState::popSounds = true;
        Tspeedin& d = *f.custom;
        WithWindows::whileModal(d, [&] { f.form->userspeed(); }, [&] {
            // The slider stood at another value, so this is a movement and plays speed.wav; the OK
            // press then adds ok1.wav on the same player.
            d.SpinEdit1->setValue(13);
            WithWindows::press(d.surface(), *d.speedok);
            QVERIFY(d.speedok_a->visible());
            QVERIFY(!d.speedok->visible());
            WithWindows::release(d.surface(), d.speedok->bounds().center());
            QVERIFY(!d.isVisible());
        });
        QCOMPARE(GameState::speed, std::int8_t(13));
        QCOMPARE(GameState::userSpeed, std::int8_t(13));
        QVERIFY(f.form->User1->caption().endsWith("( - 13 - )"));
        QCOMPARE(f.played("speedljud"), QStringList({"speed.wav", "ok1.wav"}));
    }

    void everyCloseKeepsThePosition_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("sounds");
        // The three ways differ only in sound: OK adds its own after the slider's, while the close
        // box and Escape add none.
        QTest::newRow("OK") << "ok" << QStringList{"speed.wav", "ok1.wav"};
        QTest::newRow("close box") << "close" << QStringList{"speed.wav"};
        QTest::newRow("Escape") << "escape" << QStringList{"speed.wav"};
    }

    void everyCloseKeepsThePosition()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, sounds);
        WithWindows f;
        GameState::popSounds = true;
        // Starts from a value the slider is not set to, so the 9 below can only have come from
        // closing the dialog.
        GameState::chosenSpeed = 0;
        Tspeedin& d = *f.custom;
        d.show();
        d.SpinEdit1->setValue(9);
        if (how == "ok")
            WithWindows::click(d.surface(), *d.speedok);
        else if (how == "close")
            d.close();
        else
            QTest::keyClick(d.SpinEdit1, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        QCOMPARE(GameState::chosenSpeed, 9);
        QCOMPARE(f.played("speedljud"), sounds);
    }

    void theSliderComments_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("comment");
        // Ten comments serve twenty positions, two each: (position - 1) / 2 gives 0 for 1 and 2, 6
        // for 13 and 14, and 9 for 19 and 20.
        const char* const comments[] = {
            "Rör sig knappt...", "...lite bättre.", "Mmm... Helt ok!", "Fartbegär..",
            "...nästan halvvägs.", "Jag tror det räcker nu !", "Jag klarar inte den här farten !",
            "Är du galen !?", "Vad gör du !?", "HJÄÄÄÄÄÄÄÄLP !!!"};
        for (int position = 1; position <= 20; ++position)
            QTest::addRow("%d", position) << position << QString::fromUtf8(comments[(position - 1) / 2]);
    }

    void theSliderComments()
    {
        QFETCH(int, position);
        QFETCH(QString, comment);
        WithWindows f;
        GameState::popSounds = true;
        Tspeedin& d = *f.custom;
        // A slider gives notice only when its value changes, so it starts somewhere else: at 2 for
        // position 1, at 1 for the rest.
        d.prepare(position == 1 ? 2 : 1);
        d.SpinEdit1->setValue(position);
        QCOMPARE(d.l1->caption(), comment);
        QCOMPARE(d.speed->caption(), QString::number(position));
        QCOMPARE(d.lastTrackPos, std::int8_t(position));
        QCOMPARE(f.played("speedljud"), QStringList{"speed.wav"});
    }

    void theSliderReactsOnlyToANewPosition()
    {
        WithWindows f;
        GameState::popSounds = true;
        Tspeedin& d = *f.custom;
        // Opening at 5 sets the label and the range text but is no movement: lastTrackPos stays 0
        // and nothing plays.
        d.prepare(5);
        QCOMPARE(d.l1->caption(), QString("1=LÅNGSAMT ... 20=SNABBT"));
        QCOMPARE(d.speed->caption(), QString("5"));
        // The first movement after start reacts, lastTrackPos being 0.
        d.SpinEdit1->setValue(6);
        QCOMPARE(d.l1->caption(), QString("Mmm... Helt ok!"));
        // With the sound ended, a second speed.wav that fails to appear cannot be put down to the
        // first one still playing.
        f.sound.finish("speedljud");
        // A thumb let go where it was: nothing.
        d.l1->setCaption("unchanged");
        emit d.SpinEdit1->sliderReleased();
        QCOMPARE(d.l1->caption(), QString("unchanged"));
        QCOMPARE(f.played("speedljud"), QStringList{"speed.wav"});
        // Kept across openings: the same position later is no news either.
        d.prepare(6);
        // lastTrackPos is still 6 from the movement above, so a direct update at 6 finds nothing
        // new.
        d.updatera();
        QCOMPARE(f.played("speedljud"), QStringList{"speed.wav"});
        // Switching the sounds off silences the slider but not its comment: (7 - 1) / 2 = 3 picks
        // the fourth one.
        GameState::popSounds = false;
        d.SpinEdit1->setValue(7);
        QCOMPARE(d.l1->caption(), QString("Fartbegär.."));
        QCOMPARE(f.played("speedljud"), QStringList{"speed.wav"});
    }

    void aSpeedDialogWithoutItsDeviceEndsTheStart()
    {
        // The plain fixture is used because WithWindows would already have made a speed dialog
        // before the failure is set up.
        ZorvellFixture f(plainIni);
        f.sound.deviceFailures.insert(DeviceType::WaveAudio, "Enheten används redan");
        bool ended = false;
        try {
            // Creating the dialog is enough: the constructor shows the device's message, closed
            // with a full stop, and throws StartupFailed.
            Tspeedin d(f.form.get());
        } catch (const StartupFailed&) {
            ended = true;
        }
        QVERIFY(ended);
        QCOMPARE(f.dialogs.texts().last(), QString("Enheten används redan."));
    }

    void theGlobeTurnsFromCreation()
    {
        WithWindows f;
        TAboutme& a = *f.about;
        QVERIFY(!a.isVisible());
        QVERIFY(a.Timer1.enabled());
        QCOMPARE(a.Timer1.interval(), 600);
        QVERIFY(!a.ProgramIcon->visible());
        QVERIFY(a.Image2->visible());
        for (int tick = 0; tick < 4; ++tick) {
            // fire() runs the timer's handler at once, so no time has to pass. The first turn
            // brings ProgramIcon, the next one Image2, and so on in turn.
            a.Timer1.fire();
            QCOMPARE(a.ProgramIcon->visible(), tick % 2 == 0);
            QCOMPARE(a.Image2->visible(), tick % 2 != 0);
        }
    }

    // Hidden, the box's timer rests; shown, the globe has the side it would
    // have turned to every 600 ms since the box was made, and turns on.
    void theHiddenGlobeRestsAndIsShownWhereItWouldHaveTurnedTo()
    {
        // Declared before the fixture and the box, so the clock function that refers to it stays
        // valid until both are gone.
        std::uint32_t now = 5000;
        WithWindows f;
        services().tickCount = [&] { return now; };
        // A second about box, made after the clock was replaced: its turns are counted from 5000,
        // whereas the fixture's own box was made under the earlier clock.
        TAboutme about(f.form.get());
        QVERIFY(about.Timer1.enabled());
        QVERIFY(about.Timer1.resting());
        QVERIFY(about.Image2->visible());

        // 1900 ms since creation make 1900 / 600 = 3 whole turns; an odd count shows ProgramIcon,
        // an even one Image2.
        now += 3 * 600 + 100; // three turns: the other side
        about.show();
        QVERIFY(!about.Timer1.resting());
        QVERIFY(about.ProgramIcon->visible());
        QVERIFY(!about.Image2->visible());
        // Reaches 2400 ms, exactly the fourth turn, which this time the handler makes and not the
        // showing of the box.
        now += 500; // the fourth, by the timer
        about.Timer1.fire();
        QVERIFY(about.Image2->visible());

        about.hide();
        QVERIFY(about.Timer1.resting());
        // 3600 ms in all, six turns: an even count, so the picture is the one that was showing
        // when the box was hidden.
        now += 2 * 600; // six: the side it shows
        about.show();
        QVERIFY(about.Image2->visible());
        about.hide();
        // 4250 ms hold seven whole turns, with 50 ms left over that count for nothing yet.
        now += 650; // seven
        about.show();
        QVERIFY(about.ProgramIcon->visible());
    }

    void theAboutBoxNamesThisProjectAndItsLicence()
    {
        WithWindows f;
        TAboutme& a = *f.about;
        QCOMPARE(a.Copyright->caption(), QString("© 2026 Fyra svenska program"));
        QCOMPARE(a.Label1->caption(), QString("Fri programvara, GPL 3+."));
        // Both labels have a fixed size: a longer line would be cut off.
        for (const platform::Label* label : {a.Copyright, a.Label1})
            QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->caption()) <= label->width(),
                     qPrintable(label->caption()));
        const QStringList credits = TAboutme::credits();
        QCOMPARE(credits.size(), 14);
        QVERIFY(credits.contains("Fyra svenska program-projektet"));
        QVERIFY(credits.join(' ').contains("GPL"));
        // The credits may hold neither a mail nor a web address.
        for (const QString& line : credits)
            QVERIFY2(!line.contains('@') && !line.contains("http"), qPrintable(line));
    }

    void everyWindowIconComesAtEveryDesktopSize()
    {
        ZorvellFixture f;
        // availableSizes() lists the sizes the icon really holds, so one that would only come from
        // scaling is noticed.
        const QList<QSize> sizes = f.form->windowIcon().availableSizes();
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
    }

    void theIconShowsTheSerialNumberForTheRestOfTheRun()
    {
        WithWindows f;
        TAboutme& a = *f.about;
        a.show();
        QCOMPARE(a.Version->caption(), QString("Special Version 1.01s"));
        // The picture lies on Panel1, which is a surface of its own, so the click goes there and
        // not to the window's surface.
        WithWindows::click(*a.Panel1, *a.Image1);
        const QString serial = a.Version->caption();
        QVERIFY(serial != "Special Version 1.01s");
        a.close();
        // Reopening through the game's own menu path must not set the caption back.
        f.form->visaabout();
        QCOMPARE(a.Version->caption(), serial);
    }

    void theAboutBoxOpensBesideTheGame()
    {
        WithWindows f;
        TAboutme& a = *f.about;
        f.form->Start1Click();
        f.form->visaabout();
        QVERIFY(a.isVisible());
        QVERIFY(!a.isModal());
        QVERIFY(f.form->Timer1.enabled()); // the match goes on behind it
        // The first about.wav is ended before the box is asked for again, so the second entry in
        // the list belongs to the second call.
        f.sound.finish("mp1");
        f.form->visaabout(); // already open: to the front, and the sound again
        QVERIFY(a.isVisible());
        QCOMPARE(f.played("mp1"), QStringList({"start.wav", "about.wav", "about.wav"}));
    }

    void theAboutOk_data()
    {
        QTest::addColumn<bool>("popSounds");
        QTest::addColumn<QStringList>("sounds");
        QTest::newRow("MenuPop on") << true << QStringList{"ok3.wav", "ok3.wav"};
        QTest::newRow("MenuPop off") << false << QStringList{};
    }

    void theAboutOk()
    {
        QFETCH(bool, popSounds);
        QFETCH(QStringList, sounds);
        WithWindows f;
        TAboutme& a = *f.about;
        GameState::popSounds = popSounds;
        // Two rounds without ending the sound in between: the second OK must open ok3.wav although
        // the first was never reported as finished.
        for (int time = 0; time < 2; ++time) {
            a.show();
            WithWindows::press(a.surface(), *a.okbutt);
            QVERIFY(a.okbuttakt->visible());
            QVERIFY(!a.okbutt->visible());
            WithWindows::release(a.surface(), a.okbutt->bounds().center());
            QVERIFY(a.okbutt->visible());
            QVERIFY(!a.isVisible());
        }
        // Each OK opens its sound afresh, so it is heard from the start.
        QCOMPARE(f.played("aboutljud"), sounds);
    }

    void theSplashHoldsItsPictureForOnePointTwoSeconds()
    {
        // The picture is held until 1200 ms have passed since 5000: 6199 is 1199 ms and still
        // waits, 6200 ends it. That makes four reads, and 9000 is never reached.
        QList<std::uint32_t> ticks{5000, 5600, 6199, 6200, 9000};
        int reads = 0;
        // Reads beyond the list keep returning its last value, so a wait that runs too long ends
        // in a wrong count and not outside the list.
        services().tickCount = [&] { return ticks[std::min<qsizetype>(reads++, ticks.size() - 1)]; };
        Tstartscreen splash;
        QVERIFY(splash.isVisible());
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(splash.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(splash.surface().size(), QSize(526, 283));
        splash.visaloggo();
        QCOMPARE(reads, 4);
        // Puts the real clock back before the wait below; the replacement refers to local
        // variables of this test.
        resetServices();
        // The picture fills the window: a dark sky above, the green wave below.
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        const Color sky = splash.surface().pixel(20, 20);
        const Color wave = splash.surface().pixel(40, 260);
        QVERIFY(((sky >> 16) & 0xFF) < 40 && ((sky >> 8) & 0xFF) < 40);
        // The middle byte is green: it must exceed twice the top byte by more than 20, so a top
        // byte of 30 asks for at least 81.
        QVERIFY(((wave >> 8) & 0xFF) > 2 * ((wave >> 16) & 0xFF) + 20);
    }

    void theSideWindowsHaveTheirSizesAndCaptions()
    {
        WithWindows f;
        // The sizes are those of the drawing surface, so a window frame does not count.
        struct { SideWindow* window; QSize size; QString caption; } expected[] = {
            {f.help.get(), {386, 412}, page1Caption},
            {f.about.get(), {314, 377}, " Om Zorvell99"},
            {f.custom.get(), {244, 129}, "Egen Definerad Hastighet"},
        };
        for (const auto& e : expected) {
            e.window->show();
            QVERIFY(QTest::qWaitForWindowExposed(e.window));
            QCOMPARE(e.window->surface().size(), e.size);
            QCOMPARE(e.window->windowTitle(), e.caption);
            QVERIFY(e.window->windowFlags() & Qt::WindowStaysOnTopHint);
            // A point just inside the lower right corner shows that the navy background reaches
            // the whole way across the surface.
            QCOMPARE(e.window->surface().pixel(e.size.width() - 2, e.size.height() - 2), clNavy);
        }
    }
};

QTEST_MAIN(SideWindowsTest)
#include "side_windows_test.moc"
