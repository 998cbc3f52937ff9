/*
 * Builds the splash, help, about and custom-speed windows, with local helpers giving them a common
 * look and position. The splash draws its whole picture in paintEvent(), while the dialogs are put
 * together from child widgets. Only the speed dialog carries data: prepare() loads a speed, slider
 * moves run updatera(), and done() leaves the final position in GameState::chosenSpeed. The caller
 * reads it from there.
 */
#include "side_windows.h"
#include "form1.h"
#include "game_state.h"

#include "platform/delay.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QVBoxLayout>

// These start null and the constructors below do not fill them in, so they must be assigned before
// anything is reached through them.
TForm1* Form1 = nullptr;
THelpme* Helpme = nullptr;
TAboutme* Aboutme = nullptr;
Tspeedin* speedin = nullptr;

namespace {

// Child labels without a style sheet of their own, such as l1 in the speed dialog, inherit the
// white text from this palette.
void navy(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor(0, 0, 128));
    p.setColor(QPalette::WindowText, Qt::white);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Uses the widget's present size, so callers fix the size first. On a 1920 by 1080 screen at the
// origin, the 526 by 283 splash goes to (696, 398). Without a screen the widget stays where it is.
void centreOnScreen(QWidget* w)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        w->move(screen->geometry().center() - QPoint(w->width() / 2, w->height() / 2));
}

QLabel* blackText(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("background:black; color:silver; font-weight:bold; padding:8px;"));
    return label;
}

// The button answers Enter as the default one. Its click ends in QDialog::done() by way of
// accept(), which is how the speed dialog's own done() comes to run. The dialog owns the button.
QPushButton* okButton(QDialog* dialog)
{
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setDefault(true);
    ok->setStyleSheet(QStringLiteral("QPushButton{background:#ff9900; color:#3a1600; font-weight:bold; border-radius:12px; padding:6px 24px;}"
                                     "QPushButton:pressed{color:#00a000;}"));
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    return ok;
}

} // namespace

// ---- splash ----

Tstartscreen::Tstartscreen()
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::SplashScreen)
{
    setFixedSize(526, 283);
    // Qt no longer clears the background before painting, so paintEvent() must cover every pixel;
    // its black fillRect() does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    centreOnScreen(this);
}

void Tstartscreen::visaloggo()
{
    show();
    raise();
    // repaint() draws before it returns, where update() would wait for the event loop.
    repaint();
    platform::delay(1200);
}

void Tstartscreen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::black);
    // A green wave under the name.
    QPainterPath wave;
    // The path follows the crest from left to right, between y = 182 and 218, then runs along the
    // bottom corners to enclose the water. At width 526 the last sample is at x = 524, and the
    // line to the right corner covers the rest.
    wave.moveTo(0, 200);
    for (int x = 0; x <= width(); x += 4)
        wave.lineTo(x, 200 + 18 * std::sin(x / 40.0));
    wave.lineTo(width(), height());
    wave.lineTo(0, height());
    QLinearGradient sea(0, 180, 0, height());
    sea.setColorAt(0, QColor(0, 200, 60));
    sea.setColorAt(1, QColor(0, 60, 20));
    p.fillPath(wave, sea);

    QFont big(QStringLiteral("DejaVu Sans"));
    big.setPixelSize(96);
    big.setBold(true);
    p.setFont(big);
    const QRect title(0, 40, width(), 120);
    // Works from the farthest copy to the nearest, so each covers part of the one behind it. Red
    // rises from 40 at depth 8 to 110 at depth 1, and the bright face is drawn last, without an
    // offset.
    for (int depth = 8; depth > 0; --depth) { // three-dimensional letters
        p.setPen(QColor(120 - depth * 10, 0, 0));
        p.drawText(title.translated(depth, depth), Qt::AlignCenter, QStringLiteral("Zorvell"));
    }
    QLinearGradient face(0, 60, 0, 150);
    face.setColorAt(0, QColor(255, 240, 120));
    face.setColorAt(1, QColor(255, 90, 0));
    // Text is drawn with the pen, so the gradient has to be the pen's brush to colour the letters.
    p.setPen(QPen(QBrush(face), 1));
    p.drawText(title, Qt::AlignCenter, QStringLiteral("Zorvell"));

    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(34);
    small.setBold(true);
    p.setFont(small);
    p.setPen(QColor(0, 255, 0));
    p.drawText(QRect(width() - 80, 6, 70, 40), Qt::AlignRight, QStringLiteral("99"));
    small.setPixelSize(18);
    // The painter holds its own copy of the font, so the new size counts only once the font is set
    // again.
    p.setFont(small);
    p.setPen(Qt::white);
    p.drawText(QRect(0, height() - 34, width() - 14, 28), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Laddar..."));
}

// ---- help ----

THelpme::THelpme(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral(" Hjälp") + QString(23, QLatin1Char(' ')) + QStringLiteral("[ sida  1 av 2 ]"));
    setFixedSize(386, 412);
    navy(this);
    auto* layout = new QVBoxLayout(this);
    // The stretch of 1 gives the text all the spare height; the button, with 0, keeps its natural
    // size.
    layout->addWidget(blackText(QStringLiteral(
        "ZORVELL99 - två spelare, ett tangentbord.\n\n"
        "Varje spelare styr en mask som lämnar ett spår efter sig. "
        "Den som kör in i något som inte är svart förlorar omgången, "
        "och den andra spelaren får en poäng.\n\n"
        "Spelare 1 (röd): E = upp, D = ner, S = vänster, F = höger.\n"
        "Spelare 2 (grön): piltangenterna.\n\n"
        "Den blå TELEPORT-rutan kastar masken rakt över sig.\n"
        "Se upp för bubblor och traktorer!\n\n"
        "F2 = starta, F3 = stoppa, P = paus.\n"
        "F5, F6, F7 = fart: Snigel, Bil, Warp. F9 = avsluta."), this), 1);
    layout->addWidget(okButton(this), 0, Qt::AlignHCenter);
    centreOnScreen(this);
}

// ---- about ----

TAboutme::TAboutme(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral(" Om Zorvell99"));
    setFixedSize(314, 377);
    setModal(false);
    navy(this);
    auto* layout = new QVBoxLayout(this);
    // QLabel recognises the tags and shows the string as rich text.
    auto* name = new QLabel(QStringLiteral("<b>Zorvell99 för Windows</b><br><b>Special Version 1.01s</b>"), this);
    name->setStyleSheet(QStringLiteral("background:#c0c0c0; color:black; padding:6px;"));
    layout->addWidget(name);
    layout->addWidget(blackText(QStringLiteral(
        "Zorvell99 gjordes särskilt för en tidnings CD-skiva.\n\n"
        "Idé, grafik, musik, ljud och programmering: spelets upphovsperson.\n\n"
        "Ingen support ges. Du använder programmet på egen risk.\n"
        "Alla varumärken tillhör sina ägare."), this), 1);
    layout->addWidget(okButton(this), 0, Qt::AlignHCenter);
    centreOnScreen(this);
}

// ---- custom speed ----

Tspeedin::Tspeedin(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("Egen Definerad Hastighet"));
    setFixedSize(244, 129);
    navy(this);
    l1 = new QLabel(QStringLiteral("1=LÅNGSAMT ... 20=SNABBT"), this);
    l1->setGeometry(12, 12, 220, 16);
    l1->setAlignment(Qt::AlignCenter);
    SpinEdit1 = new QSlider(Qt::Horizontal, this);
    SpinEdit1->setGeometry(12, 44, 221, 19);
    SpinEdit1->setRange(1, 20);
    SpinEdit1->setTickPosition(QSlider::TicksBelow);
    SpinEdit1->setTickInterval(1);
    SpinEdit1->setValue(4);
    speed = new QLabel(QStringLiteral("4"), this);
    speed->setGeometry(2, 86, 129, 31);
    speed->setAlignment(Qt::AlignCenter);
    speed->setStyleSheet(QStringLiteral("background:black; color:yellow; font-family:Arial; font-weight:bold; font-size:24px;"));
    auto* ok = okButton(this);
    ok->setGeometry(130, 86, 112, 31);
    // Connected last, so setting the starting value above does not run updatera(); that is why the
    // label is given its 4 by hand.
    connect(SpinEdit1, &QSlider::valueChanged, this, [this] { updatera(); });
    centreOnScreen(this);
}

void Tspeedin::prepare(std::int8_t userSpeed)
{
    // Holds back valueChanged until the function ends. updatera() therefore does not run, and l1
    // shows the scale hint until the user moves the slider.
    const QSignalBlocker quiet(SpinEdit1);
    SpinEdit1->setValue(userSpeed);
    speed->setText(QString::number(userSpeed));
    l1->setText(QStringLiteral("1=LÅNGSAMT ... 20=SNABBT"));
}

// Two neighbouring positions share a remark: 1 and 2 give index 0, 7 and 8 give 3, 19 and 20 give
// 9. The clamp keeps positions outside the slider's range inside the table. The remarks hold
// Swedish letters, hence fromUtf8().
QString Tspeedin::comment(int position)
{
    static const char* const comments[] = {
        "Rör sig knappt...", "...lite bättre.", "Mmm... Helt ok!", "Fartbegär..",
        "...nästan halvvägs.", "Jag tror det räcker nu !", "Jag klarar inte den här farten !",
        "Är du galen !?", "Vad gör du !?", "HJÄÄÄÄÄÄÄÄLP !!!"};
    const int index = std::clamp((position - 1) / 2, 0, 9);
    return QString::fromUtf8(comments[index]);
}

void Tspeedin::updatera()
{
    const int position = SpinEdit1->value();
    // lastTrackPos_ begins at 0, which the slider cannot reach, so the first move gets through.
    if (position == lastTrackPos_)
        return;
    lastTrackPos_ = static_cast<std::int8_t>(position);
    speed->setText(QString::number(position));
    l1->setText(comment(position));
}

// Both accept() and reject() end here, so chosenSpeed is written even when the dialog is
// cancelled; the result code tells the two apart. It is stored before QDialog::done() because that
// call emits the finished signals, whose handlers can then read the new value.
void Tspeedin::done(int result)
{
    GameState::chosenSpeed = SpinEdit1->value();
    QDialog::done(result);
}
