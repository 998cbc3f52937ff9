/*
 * Builds the game window, with four monsters over a cabinet picture, and runs one round of
 * whack-a-mole in it. The constructor lays out pictures, labels, buttons and timers, and Start
 * then enables the timers whose handlers show and hide the monsters at differing intervals. A
 * click on a monster passes through a button handler into the shared scoring step, which also
 * changes the heights of two monsters. Visibility and height are thus set separately, and a
 * monster can be hit only when it is shown and has some height. The round ends when the 45-second
 * timer fires, stops the play and turns the score into a rating.
 */
#include "Unit1spel15.h"
#include "cabinet_pictures.h"
#include "platform/guard.h"

#include <QIcon>
#include <QPixmap>
#include <QPushButton>

using namespace platform;

namespace {

// Families tried in turn: the one the game was drawn for, then the nearest
// that a Linux desktop has.
QFont fontOf(const QStringList& families, int pixels, bool bold = false)
{
    QFont f;
    f.setFamilies(families);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

const QStringList comic{QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue")};
const QStringList arial{QStringLiteral("Arial"), QStringLiteral("Liberation Sans")};
const QStringList sansSerif{QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")};

// The rating messages, one for each of ratingLimits in turn.
struct Rating {
    QString prefix;
    QString suffix;
};
// Index i here belongs to index i of ratingLimits, so both must keep the same length and order.
const std::array<Rating, 6> ratings{{
    {QStringLiteral("Du fick bara "), QStringLiteral(" poäng!")},
    {QStringLiteral("Du fick "), QStringLiteral(" poäng, men får träna mera!")},
    {QStringLiteral("Bra! Du fick "), QStringLiteral(" poäng")},
    {QStringLiteral("Du fick hela "), QStringLiteral("poäng, det är mycket bra! ")},
    {QStringLiteral("Du fick "), QStringLiteral(" poäng. Det är otroligt bra")},
    {QStringLiteral("Du fick "), QStringLiteral(" poäng, nu tror vi att du fuskar")},
}};

// Height given to a monster when its partner is hit. Image2 is created 111 high, so for it this is
// slightly more than its first height.
constexpr int cutHeight = 113;

} // namespace

Tspel::Tspel(QWidget* parent)
    : Form(parent)
{
    setObjectName(QStringLiteral("spel"));
    setWindowTitle(QStringLiteral("spel"));
    setFont(fontOf(sansSerif, 11));
    surface().setColor(clWhite);
    // The keys belong to the Start button; the pictures only take clicks.
    surface().setFocusPolicy(Qt::NoFocus);
    setClientSize(529, 457);
    move(254, 146);

    const QRect cabinet(0, 0, 529, 457);
    // Shared ownership keeps the cabinet alive for the render functions below, which run after
    // this constructor has returned.
    auto cabinetImage = std::make_shared<clickgame::CabinetPicture>(cabinet.size());
    ff = &surface().add<Picture>(cabinet, [cabinetImage](qreal scale) { return cabinetImage->at(scale); },
                                 PictureMode::Stretch);
    ff->setAccessibleName(QStringLiteral("Spelautomaten"));

    Label1 = makeLabel(168, 136, clBlack, clYellow, fontOf(comic, 16));
    Label2 = makeLabel(80, 48, clBlack, clYellow, fontOf(comic, 16, true));
    Label2->setVerticalCenter(true);

    // The monsters are hidden until the game shows them; each is rendered then.
    auto monster = [&](int x, int y, int w, int h, const char* svg, void (Tspel::*click)()) {
        const QRect place(x, y, w, h);
        return makeMonster(place, [cabinetImage, place, svg = QString::fromLatin1(svg)](qreal scale) {
            return clickgame::monsterPicture(*cabinetImage, place, svg, scale);
        }, click);
    };
    // The handler numbers don't follow the picture numbers: Image2 goes with Button4Click, Image3
    // with Button5Click and Image4 with Button3Click.
    Image1 = monster(24, 208, 105, 121, ":/clickgame/monster1.svg", &Tspel::Button1Click);
    Image2 = monster(144, 168, 105, 111, ":/clickgame/monster2.svg", &Tspel::Button4Click);
    Image3 = monster(264, 208, 105, 121, ":/clickgame/monster3.svg", &Tspel::Button5Click);
    Image4 = monster(376, 160, 97, 121, ":/clickgame/monster4.svg", &Tspel::Button3Click);

    Label3 = makeLabel(392, 448, clWhite, clBlack, fontOf(arial, 9));
    Label3->setCaption(QStringLiteral("© Fyra svenska program, GPL 3+"));

    Button1 = makeButton(528, 0, 65, 113, &Tspel::Button1Click);
    Button2 = makeButton(424, 344, 81, 25, &Tspel::Button2Click);
    Button2->setText(QStringLiteral("Start"));
    Button2->setFont(fontOf(comic, 27));
    // Enter presses the focused button, as Space does.
    Button2->setAutoDefault(true);
    // makeButton hides what it creates, so the Start button has to be shown explicitly.
    Button2->show();
    Button3 = makeButton(528, 320, 65, 113, &Tspel::Button3Click);
    Button4 = makeButton(528, 112, 57, 105, &Tspel::Button4Click);
    Button5 = makeButton(528, 216, 57, 105, &Tspel::Button5Click);

    Timer1 = makeTimer(1656, &Tspel::Timer1Timer);
    Timer2 = makeTimer(2000, &Tspel::Timer2Timer);
    Timer3 = makeTimer(3000, &Tspel::Timer3Timer);
    Timer4 = makeTimer(5724, &Tspel::Timer4Timer);
    Timer5 = makeTimer(1552, &Tspel::Timer5Timer);
    Timer6 = makeTimer(3647, &Tspel::Timer6Timer);
    Timer7 = makeTimer(4200, &Tspel::Timer7Timer);
    Timer8 = makeTimer(5600, &Tspel::Timer8Timer);
    slut = makeTimer(45000, &Tspel::slutTimer);
    // The height timer runs from the window's creation, not from Start.
    Timer8->setEnabled(true);
}

Label* Tspel::makeLabel(int x, int y, Color background, Color text, const QFont& font)
{
    // Only the corner is given; automatic sizing takes the width and height from the caption and
    // font.
    auto& label = surface().add<Label>(QRect(x, y, 0, 0));
    label.setColor(background);
    label.setFontColor(text);
    label.setFont(font);
    label.setAutoSize(true);
    return &label;
}

Picture* Tspel::makeMonster(const QRect& place, std::function<QImage(qreal)> render, void (Tspel::*click)())
{
    auto& picture = surface().addHidden<Picture>(place, std::move(render), PictureMode::TopLeft);
    picture.cursor = Qt::PointingHandCursor;
    picture.setAccessibleName(QStringLiteral("Monster"));
    picture.onClick = [this, click] { (this->*click)(); };
    return &picture;
}

QPushButton* Tspel::makeButton(int x, int y, int w, int h, void (Tspel::*click)())
{
    auto* button = new QPushButton(&surface());
    button->setGeometry(x, y, w, h);
    button->hide();
    connect(button, &QPushButton::clicked, this, handler([this, click](bool) { (this->*click)(); }));
    return button;
}

Timer* Tspel::makeTimer(int intervalMs, void (Tspel::*tick)())
{
    auto* timer = new Timer(intervalMs, this);
    timer->onTimer = [this, tick] { (this->*tick)(); };
    return timer;
}

void Tspel::Button2Click()
{
    // Timer8Timer puts its timer to rest in any other phase, so this keeps the heights changing
    // during play.
    phase = Phase::playing;
    // Started together, these first fire in order of interval: Image1 appears at 1656 ms, gives
    // way to Image3 at 2000, Image4 follows at 3000 and Image2 at 3647, until 4200. Later rounds
    // of ticks drift apart because the intervals differ.
    for (Timer* t : {Timer1, Timer2, Timer3, Timer4, Timer5, Timer6, Timer7, slut})
        t->setEnabled(true);
    Timer8->wake(); // in step with its count from the window's creation
    Button2->setEnabled(false); // one game per run
    Label1->setCaption(QStringLiteral("Du har 0 poäng"));
    Label2->setCaption(QStringLiteral("Tryck på monsterna som pluppar upp ur hålen"));
}

// Zero height leaves the hit monster nothing to click, even if a timer shows it again, until a hit
// on its partner or Timer8Timer restores it. The pairs are Image1 with Image2 and Image3 with
// Image4.
void Tspel::scored(Picture* hit, Picture* partner)
{
    ++score;
    Label1->setCaption(QStringLiteral("Du har ") + QString::number(score) + QStringLiteral(" poäng"));
    hit->setHeight(0);
    partner->setHeight(cutHeight);
}

void Tspel::Button1Click() { scored(Image1, Image2); }
void Tspel::Button4Click() { scored(Image2, Image1); }
void Tspel::Button5Click() { scored(Image3, Image4); }
void Tspel::Button3Click() { scored(Image4, Image3); }

void Tspel::Timer1Timer() { Image1->show(); }

void Tspel::Timer2Timer()
{
    Image1->hide();
    Image3->show();
}

void Tspel::Timer3Timer()
{
    Image3->hide();
    Image4->show();
}

void Tspel::Timer4Timer() { Image3->show(); }

void Tspel::Timer5Timer() { Image3->hide(); }

void Tspel::Timer6Timer()
{
    Image2->show();
    Image4->hide();
}

void Tspel::Timer7Timer() { Image2->hide(); }

// Brings Image2 and Image3 back whatever was hit. Image1 and Image4 get no height here, so they
// return only through a hit on their partners.
void Tspel::Timer8Timer()
{
    Image1->setHeight(0);
    Image3->setHeight(cutHeight);
    Image2->setHeight(133);
    Image4->setHeight(0);
    // Only clicks change heights, and outside play no monster takes one.
    if (phase != Phase::playing)
        Timer8->rest();
}

void Tspel::slutTimer()
{
    phase = Phase::over;
    ratingLimits = {0, 13, 20, 32, 42, 56};
    for (Timer* t : {Timer1, Timer2, Timer3, Timer4, Timer5, Timer6})
        t->setEnabled(false);
    // A monster that was up when its timer stopped would otherwise stay on screen.
    Image1->hide();
    Image4->hide();
    Image3->hide();
    Image2->hide();
    Label1->setHeight(0);
    // The limits rise and the loop doesn't stop at a match, so the last limit passed decides the
    // caption. A score of 25 passes 0, 13 and 20 but not 32, and gets the third rating. The
    // comparison is strict: 13 still gets the first, and 0 passes none, leaving the text set by
    // Start.
    for (std::size_t i = 0; i < ratingLimits.size(); ++i) {
        if (score > ratingLimits[i])
            Label2->setCaption(ratings[i].prefix + QString::number(score) + ratings[i].suffix);
    }
    // From here on they would hide a hidden monster and end the game again
    // with the same score; Timer8 rests after its next heights.
    Timer7->rest();
    slut->rest();
}
