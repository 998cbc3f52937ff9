#include "omvandlare.h"
#include "about_text.h"
#include "control_events.h"

#include <QComboBox>
#include <QIcon>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>

#include <platform/accessibility.h>
#include <platform/colors.h>
#include <platform/guard.h>
#include <platform/line_edit_filter.h>
#include <platform/pictures.h>

using namespace platform;

// The pictures live in this static library; a program linking it must
// register them itself (outside any namespace, as Qt requires).
static void initPictureResources() { Q_INIT_RESOURCE(converter_pictures); }

namespace {

// The pictures are opaque, painted over the window's aqua. Most start
// hidden; each is rendered when first shown, so start-up renders only the few
// on screen, and made again at the screen's device size to be shown sharp.
// Those on screen are rendered on other threads while the window is built.
Picture* addPicture(Surface& surface, const QRect& place, const char* name, QSize bitmap, bool shown)
{
    ScaledPicture render = svgPicture(QStringLiteral(":/converter/%1.svg").arg(QLatin1String(name)), bitmap, clAqua);
    if (!shown)
        return &surface.addHidden<Picture>(place, render, PictureMode::TopLeft);
    const qreal screenScale = surface.devicePixelRatioF();
    QList<qreal> scales{1};
    if (screenScale != 1)
        scales.append(screenScale);
    return &surface.add<Picture>(place, renderedAhead(std::move(render), scales), PictureMode::TopLeft);
}

Label* addUnitLabel(Surface& surface, QPoint place, const QString& caption, int pixelSize)
{
    Label& label = surface.add<Label>(QRect(place, QSize(0, 0)), caption);
    // The window's font in the label's own size; a graphic control does not
    // inherit it as a widget would.
    QFont font = surface.font();
    font.setPixelSize(pixelSize);
    label.setFont(font);
    label.setColor(clWhite);
    label.setAutoSize(true);
    label.hide();
    return &label;
}

QLineEdit* addField(QWidget* parent, const QRect& place, int typedLimit, Color color)
{
    auto* field = new QLineEdit(parent);
    field->setGeometry(place);
    new LineEditFilter(field, typedLimit);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, toQColor(color));
    palette.setColor(QPalette::Text, Qt::black);
    field->setPalette(palette);
    return field;
}

QComboBox* addDirectionList(QWidget* parent, const QString& first, const QString& second)
{
    auto* list = new QComboBox(parent);
    list->setGeometry(456, 48, 121, 21);
    list->setEditable(true);
    // Typed text stays as typed: no completion, and Enter adds no item.
    list->setCompleter(nullptr);
    list->setInsertPolicy(QComboBox::NoInsert);
    new LineEditFilter(list->lineEdit());
    list->addItems({first, second});
    list->setCurrentIndex(0);
    list->hide();
    return list;
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : Form(parent)
{
    initPictureResources();
    setWindowTitle(QStringLiteral("Rorovirivar"));
    QFont windowFont(QStringLiteral("Liberation Sans"));
    windowFont.setPixelSize(11);
    setFont(windowFont);
    surface().setColor(clAqua);
    // Keys go to the windowed controls; the pictures only take clicks.
    surface().setFocusPolicy(Qt::NoFocus);

    createPictures();
    createConversionControls();
    createMenuAndMemo();

    setTabOrder(val, Fh);
    setTabOrder(Fh, Celsius);
    setTabOrder(Celsius, Omvandla);
    setTabOrder(Omvandla, val1);
    setTabOrder(val1, val2);
    setTabOrder(val2, val3);
    setTabOrder(val3, Avsluta);
    setTabOrder(Avsluta, Om);

    connectHandlers();
    move(88, 99);
    setClientSize(634, 418);
    val->setFocus();
}

void TForm1::createPictures()
{
    Surface& s = surface();
    surfgris = addPicture(s, {-8, 208, 641, 209}, "surfgris", {768, 210}, true);
    bubbla1 = addPicture(s, {224, 0, 409, 209}, "bubbla1", {407, 209}, false);
    skriv = addUnitLabel(s, {272, 48}, QStringLiteral("Skriv vad du vill omvandla!"), 13);
    LF = addUnitLabel(s, {256, 80}, QStringLiteral("F"), 16);
    LC = addUnitLabel(s, {256, 120}, QStringLiteral("C"), 16);
    sol = addPicture(s, {0, 0, 105, 89}, "sol", {100, 84}, true);
    surgris = addPicture(s, {-8, 208, 265, 209}, "surgris", {285, 211}, false);
    stalgris = addPicture(s, {0, 216, 281, 201}, "stalgris", {285, 211}, false);
    bubbla = addPicture(s, {8, 104, 177, 137}, "bubbla", {173, 128}, true);
    bubbla2 = addPicture(s, {280, 224, 233, 105}, "bubbla2", {228, 108}, false);
    bubbla4 = addPicture(s, {264, 224, 289, 105}, "bubbla4", {284, 113}, false);
    bubbla6 = addPicture(s, {216, 208, 345, 129}, "bubbla6", {362, 139}, false);
    bubbla7 = addPicture(s, {192, 208, 441, 137}, "bubbla7", {450, 138}, false);
    namePictures();
}

void TForm1::namePictures()
{
    // What each picture shows, as a screen reader says it; a bubble says its
    // text. The large bubble only carries the controls, and stays unnamed.
    surfgris->setAccessibleName(QStringLiteral("Grisen"));
    surgris->setAccessibleName(QStringLiteral("Grisen surar"));
    stalgris->setAccessibleName(QStringLiteral("Hjälten"));
    sol->setAccessibleName(QStringLiteral("Solen"));
    bubbla->setAccessibleName(QStringLiteral("Välj: 1. Temperatur 2. Avstånd 3. Mått"));
    bubbla2->setAccessibleName(QStringLiteral("Observera! Endast siffror!"));
    bubbla4->setAccessibleName(QStringLiteral("Observera! Skriv 1 , 2 eller 3!"));
    bubbla6->setAccessibleName(QStringLiteral("Observera! Du har skrivit ett blanktecken i början!"));
    bubbla7->setAccessibleName(QStringLiteral("Använd den normala grisen Stålgrisen kan inte räkna matte!"));
    // What the pig says as the user types is said through the field or
    // button being used: a screen reader follows that, not the pictures.
    for (GraphicControl* said : {static_cast<GraphicControl*>(skriv), static_cast<GraphicControl*>(bubbla2),
                                 static_cast<GraphicControl*>(bubbla4), static_cast<GraphicControl*>(bubbla6),
                                 static_cast<GraphicControl*>(bubbla7)})
        said->setToldToFocus(true);
}

void TForm1::createConversionControls()
{
    QWidget* s = &surface();
    val = addField(s, {88, 128, 25, 21}, 1, clYellow);
    Fh = addField(s, {288, 80, 137, 21}, 4, clAqua);
    Fh->hide();
    Celsius = addField(s, {288, 120, 137, 21}, 3, clLime);
    Celsius->hide();

    // Each field is named by the label beside it; the unit labels follow the pair.
    nameAfterLabel(*val, QStringLiteral("Välj:"));
    LF->setBuddy(Fh);
    LC->setBuddy(Celsius);

    Omvandla = new QPushButton(QStringLiteral("Omvandla!"), s);
    Omvandla->setGeometry(456, 80, 121, 65);
    // Enter presses the focused button, as Space does.
    Omvandla->setAutoDefault(true);
    Omvandla->hide();

    val1 = addDirectionList(s, QStringLiteral("Fahrenheit"), QStringLiteral("Celsius"));
    val2 = addDirectionList(s, QStringLiteral("Miles"), QStringLiteral("Kilometer"));
    val3 = addDirectionList(s, QStringLiteral("Tum"), QStringLiteral("Cm"));

    Avsluta = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Avsluta"), s);
    Avsluta->setGeometry(528, 368, 97, 41);
    // Not the window's default button, but Enter presses it when it has
    // the focus, as Space does.
    Avsluta->setAutoDefault(true);
    Avsluta->setDefault(false);
}

void TForm1::createMenuAndMemo()
{
    // The access letter lets the keyboard reach the program's one menu (Alt+H).
    Hjlp1 = &MainMenu1.add(QStringLiteral("&Hjälp"));
    Om1 = &Hjlp1->add(QStringLiteral("Om..."));
    setMainMenu(MainMenu1);

    Om = new QPlainTextEdit(&surface());
    Om->setGeometry(112, 32, 385, 329);
    Om->setFrameStyle(QFrame::Box | QFrame::Plain);
    Om->setLineWidth(1);
    // A narrow margin lets all the lines fit without a scroll bar.
    Om->document()->setDocumentMargin(1);
    Om->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Om->setWordWrapMode(QTextOption::WordWrap);
    Om->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Om->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = Om->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::Text, palette.color(QPalette::ToolTipText));
    Om->setPalette(palette);
    Om->setPlainText(aboutLines().join(QLatin1Char('\n')));
    nameAfterLabel(*Om, Om1->caption());
    Om->hide();
}

void TForm1::connectHandlers()
{
    Om1->onClick = [this] { Om1Click(); };
    auto* omEvents = new ControlEvents(Om, Om->viewport());
    omEvents->onClick = [this] { OmClick(); };

    surfgris->onClick = [this] { surfgrisClick(); };
    surgris->onClick = [this] { surgrisClick(); };
    stalgris->onClick = [this] { stalgrisClick(); };
    for (Picture* pig : {surfgris, surgris, stalgris})
        pig->cursor = Qt::PointingHandCursor;

    connect(val, &QLineEdit::textChanged, this, handler([this](const QString&) { valChange(); }));
    auto* valEvents = new ControlEvents(val);
    valEvents->onClick = [this] { valChange(); };
    valEvents->onEnter = [this](Qt::FocusReason reason) {
        // The window's first activation puts the caret here; later returns to
        // the window (after a box, a menu, another program) are no entry.
        const bool startup = reason == Qt::ActiveWindowFocusReason && !startupFocusSeen_;
        startupFocusSeen_ = true;
        if (startup || movedWithinWindow(reason))
            valChange();
    };

    for (QComboBox* list : {val1, val2, val3})
        connect(list, &QComboBox::currentTextChanged, this, handler([this](const QString&) { valch(); }));

    connect(Fh, &QLineEdit::textChanged, this, handler([this](const QString&) { FhClick(); }));
    auto* fhEvents = new ControlEvents(Fh);
    fhEvents->onClick = [this] { FhClick(); };

    connect(Omvandla, &QPushButton::clicked, this, handler([this](bool) { FhEnter(); }));
    auto* omvandlaEvents = new ControlEvents(Omvandla);
    omvandlaEvents->onEnter = [this](Qt::FocusReason reason) {
        // A mouse press that focuses the button is followed by its click,
        // which converts; converting on both would show an error box twice.
        if (reason != Qt::MouseFocusReason && movedWithinWindow(reason))
            FhEnter();
    };

    connect(Avsluta, &QPushButton::clicked, this, [this] { close(); });
}
