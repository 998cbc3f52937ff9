/*
 * Builds the game window and ties its timers, keys, buttons and menu entries to the methods that
 * do the work. The constructor creates the controls and the menu first, because their pointers
 * start without a value, then binds the handlers, and last opens the sound devices and runs
 * skalning(). A failure to open a device throws StartupFailed, so no window results, while an
 * error in skalning() does not stop construction. The handlers are lambdas that hold the window's
 * address, so they are good only while it lives.
 */
#include "form1.h"
#include "game_state.h"
#include "zorvell_pictures.h"

#include "platform/delay.h"
#include "platform/guard.h"

#include <QFont>

using namespace platform;

namespace {

// Sized in pixels, not points, to fit the fixed pixel rectangles of the labels that use it.
QFont arialBold(int pixels)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

} // namespace

TForm1::TForm1()
{
    setWindowIcon(ZorvellPictures::windowIcon());
    setWindowTitle(startCaption());
    surface().setColor(clBlack);
    // The arena's trails are single pixels: shown as even blocks on any screen.
    surface().setWholePixels(true);
    QFont system(QStringLiteral("System"));
    system.setPixelSize(13);
    setFont(system);
    buildControls();
    buildMenu();
    setGeometry(188, 204, 449, 312);
    setMinimumOuterSize(QSize(minimumOuterWidth, minimumOuterHeight));

    // Only the bindings are made here; this constructor switches none of the four timers on
    // itself.
    Timer1.onTimer = [this] { flytta(); };
    Timer2.onTimer = [this] { blinka(); };
    onSeenChange = [this](bool seen) { blinkWhileSeen(seen); };
    biltimer.onTimer = [this] { startabil(); };
    biltimer2.onTimer = [this] { flyttabil(); };

    surface().onKeyPress = [this](QChar key) { tangent(key); };
    surface().onKeyDown = [this](int key) { tangent2(key); };
    surface().onResize = [this] { storlek(); };
    onCloseQuery = [this] { return quitta(); };
    // The key handlers above sit on the surface, so it needs the keyboard focus for keys to reach
    // them.
    surface().setFocus();

    mp1.setObjectName(QStringLiteral("mp1"));
    mp2.setObjectName(QStringLiteral("mp2"));
    mpop.setObjectName(QStringLiteral("mpop"));
    bullbeep.setObjectName(QStringLiteral("bullbeep"));
    // The music and pop players hold their devices from the start; a device
    // that cannot be had ends the program after its error box.
    mp2.setDeviceType(DeviceType::Sequencer);
    mpop.setDeviceType(DeviceType::WaveAudio);
    // Both opens share one guarded call, so if the music device fails, the pop device is not
    // tried.
    if (!guarded([this] { mp2.openDevice(); mpop.openDevice(); }))
        throw StartupFailed();

    // Any error here is shown and the window is built all the same.
    guarded([this] { skalning(); });
}

TForm1::~TForm1() = default;

QString TForm1::startCaption()
{
    return QStringLiteral(" Zorvell99 - av Fyra svenska program-projektet");
}

QString TForm1::normalCaption() { return QStringLiteral("Zorvell99"); }

QString TForm1::pauseCaption()
{
    return QStringLiteral("Zorvell98    -    P A U S E ! ! !   (tryck \"P\")");
}

// Controls added later are drawn over earlier ones, so moving an add() call can change what covers
// what.
void TForm1::buildControls()
{
    Surface& s = surface();

    Shape1 = &s.add<Shape>(QRect(24, 28, 419, 237));
    Shape1->setPen(clWhite, 2, true);

    // Makes one score label; only the left edge, colour and click handler differ between the
    // players.
    auto scoreLabel = [&](int left, Color color, void (TForm1::*onClick)()) {
        Label& label = s.add<Label>(QRect(left, 0, 31, 27), QStringLiteral("0"));
        label.setColor(clBlack);
        label.setFont(arialBold(24));
        label.setFontColor(color);
        label.setAlignment(Align::Center);
        // The method pointer is captured by value, since the parameter is gone long before a click
        // comes.
        label.onClick = [this, onClick] { (this->*onClick)(); };
        return &label;
    };
    sc_red = scoreLabel(144, clRed, &TForm1::resetrod);
    sc_green = scoreLabel(298, clLime, &TForm1::resetgr);
    // A screen reader reads a score as its number and whose it is.
    sc_red->setAccessibleDescription(QStringLiteral("Röd spelare"));
    sc_green->setAccessibleDescription(QStringLiteral("Grön spelare"));

    gobutton = &s.add<Picture>(QRect(192, 2, 79, 24), ZorvellPictures::goButton());
    gobutton->onClick = [this] { Start1Click(); };
    // The pop comes as the button goes down; the match starts on the completed click.
    gobutton->onMouseDown = [this](int, int) { gobuttclner(); };
    gobutton->cursor = Qt::PointingHandCursor;

    // Shares its rectangle with gobutton and would cover it, so it starts hidden.
    onbutton = &s.add<Picture>(QRect(192, 2, 79, 24), ZorvellPictures::onButton(), PictureMode::Center);
    onbutton->hide();
    onbutton->onClick = [this] { clbutt2(); };
    onbutton->cursor = Qt::PointingHandCursor;

    winred = &s.add<Picture>(QRect(4, 2, 153, 28), ZorvellPictures::redPoint());
    winred->hide();
    winred->onClick = [this] { redlabelClick(); };

    // Spans x 282 to 434, over the green score at 298 to 328, and so covers most of it while
    // shown.
    wingr = &s.add<Picture>(QRect(282, 2, 153, 28), ZorvellPictures::greenPoint());
    wingr->hide();
    wingr->onClick = [this] { grlabelclick(); };

    bilL = &s.add<Picture>(QRect(104, 40, 129, 55), ZorvellPictures::tractorLeft());
    bilL->hide();
    bilR = &s.add<Picture>(QRect(232, 40, 127, 55), ZorvellPictures::tractorRight());
    bilR->hide();

    // What each picture shows, as a screen reader says it.
    gobutton->setAccessibleName(QStringLiteral("GO"));
    onbutton->setAccessibleName(QStringLiteral("ON"));
    winred->setAccessibleName(QStringLiteral("+1 Point"));
    winred->setAccessibleDescription(QStringLiteral("Röd spelare"));
    wingr->setAccessibleName(QStringLiteral("+1 Point"));
    wingr->setAccessibleDescription(QStringLiteral("Grön spelare"));
    bilL->setAccessibleName(QStringLiteral("Traktor"));
    bilR->setAccessibleName(QStringLiteral("Traktor"));
    s.setAccessibleName(QStringLiteral("Spelplan"));

    slide = &s.add<Label>(QRect(184, 112, 129, 41), QStringLiteral("TELEPORT"));
    slide->setColor(clBlue);
    slide->setFont(arialBold(19));
    slide->setFontColor(clSilver);
    slide->setAlignment(Align::Center);
    slide->setVerticalCenter(true);
}

void TForm1::buildMenu()
{
    // Ties an entry to a method without arguments and hands the entry back, so one statement both
    // builds and stores it.
    auto bind = [this](MenuItem* item, void (TForm1::*handler)()) {
        item->onClick = [this, handler] { (this->*handler)(); };
        return item;
    };

    // The kept pointers stay good only as long as the menus do not move or drop their entries.
    Game1 = bind(&MainMenu1.add(QStringLiteral(" &Spel "), Qt::Key_F3), &TForm1::menyclick);
    Start1 = bind(&Game1->add(QStringLiteral("&START !"), Qt::Key_F2), &TForm1::Start1Click);
    Reset1 = bind(&Game1->add(QStringLiteral("&Nollställ"), Qt::Key_F3), &TForm1::resetgr_red);
    Game1->add(QStringLiteral("-"));
    // The ticks of the next three entries are the settings themselves: wavljud(), musicAtStart()
    // and playPop() read them at each call.
    SoundOn1 = bind(&Game1->add(QStringLiteral("&Ljud på")), &TForm1::soundval);
    MusicOn1 = bind(&Game1->add(QStringLiteral("&Musik på <GM>")), &TForm1::musicval);
    MenuPopOn1 = bind(&Game1->add(QStringLiteral("Meny&Pop på")), &TForm1::menypop);
    Game1->add(QStringLiteral("-"));
    Quit1 = bind(&Game1->add(QStringLiteral("&Avsluta"), Qt::Key_F9), &TForm1::kill);

    Options1 = bind(&MainMenu1.add(QStringLiteral(" &Fart ")), &TForm1::menyclick);
    Rookie1 = bind(&Options1->add(QStringLiteral("&Snigel"), Qt::Key_F5), &TForm1::rookie);
    Amatr1 = bind(&Options1->add(QStringLiteral("&Bil"), Qt::Key_F6), &TForm1::ama);
    Pro1 = bind(&Options1->add(QStringLiteral("&Warp"), Qt::Key_F7), &TForm1::pro);
    Options1->add(QStringLiteral("-"));
    User1 = bind(&Options1->add(QStringLiteral("&Egen...")), &TForm1::userspeed);

    Options2 = bind(&MainMenu1.add(QStringLiteral(" &Val                   ")), &TForm1::menyclick);
    Stuff1 = bind(&Options2->add(QStringLiteral("&Bubblor")), &TForm1::stuff);
    Teleport1 = bind(&Options2->add(QStringLiteral("&Teleport")), &TForm1::teleportmeny);
    Asfalt1 = bind(&Options2->add(QStringLiteral("T&raktor")), &TForm1::bilmeny);
    Options2->add(QStringLiteral("-"));
    // One method serves the four levels, so each entry keeps its own level by value; bind() takes
    // only methods without arguments. fromUtf8 decodes the å and ä in the narrow literals.
    const auto opponent = [&](const char* caption, ComputerPlayer::Level level) {
        MenuItem* item = &Options2->add(QString::fromUtf8(caption));
        item->onClick = [this, level] { chooseOpponent(level); };
        return item;
    };
    TwoPlayers1 = opponent("Två spelare &utan dator", ComputerPlayer::TwoPlayers);
    ComputerEasy1 = opponent("Mot datorn: l&ätt", ComputerPlayer::Easy);
    ComputerMedium1 = opponent("Mot datorn: la&gom", ComputerPlayer::Medium);
    ComputerHard1 = opponent("Mot datorn: sv&år", ComputerPlayer::Hard);
    // Set directly, without chooseOpponent(), so it has to match the level the computer member
    // starts with.
    TwoPlayers1->setChecked(true);

    Om1 = bind(&MainMenu1.add(QStringLiteral("&Om")), &TForm1::visaabout);

    About1 = bind(&MainMenu1.add(QStringLiteral(" &Hjälp ")), &TForm1::menyclick);
    Help1 = bind(&About1->add(QStringLiteral("&Hjälp..."), Qt::Key_F1), &TForm1::visahelp);
    About1->add(QStringLiteral("-"));
    Om2 = bind(&About1->add(QStringLiteral("&Om...")), &TForm1::visaabout);

    // Handed over once all the entries are in place.
    setMainMenu(MainMenu1);
}

// The platform:: prefix matters: a bare delay(ms) would find this method itself and call it
// without end.
void TForm1::delay(std::int32_t ms) { platform::delay(ms); }

void TForm1::kill() { close(); }
