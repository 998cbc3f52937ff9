/*
 * Drives the converter's real window with simulated typing, clicks and keys, then checks its
 * texts, colours, pictures and message boxes. Each test builds its own Window, so no state of the
 * form passes from one test to the next; what they do share is process-wide: the decimal
 * separator, set before and reset after each run, and the clipboard. Most tests follow the same
 * path: choose a pair in val, perhaps a direction in the list for that pair, put a number in Fh,
 * press Omvandla and read Celsius. The pair has to come first, because the fields and the button
 * are hidden until one is chosen. Message boxes are recorded instead of shown, so a test can both
 * go on after an error and prove that no box came.
 */
#include "about_text.h"
#include "omvandlare.h"

#include <platform/numbers.h>
#include <platform/pictures.h>
#include <platform/recording_dialogs.h>
#include <platform/swedish_qt_texts.h>
#include "shown_window.h"
#include "support/context_menu.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace platform;

namespace {

// Adds the converter's own gestures to the shown window. They go through widget events and not
// through the form's handlers, so the wiring between widgets and handlers is tested too.
struct Window : ShownWindow {
    // Types over the old pair, so a second call replaces the first. The field keeps a single
    // character: "12" leaves "1".
    void choosePair(const QString& pair) { type(form.val, pair); }
    // A combo box signals only a real change of index. Setting the index it already has runs no
    // handler, so a test that needs the handler must start from the other item.
    void chooseDirection(QComboBox* list, int index) { list->setCurrentIndex(index); }
    // Types the input and clicks "Omvandla!"; returns the output field's text.
    QString convert(const QString& input)
    {
        // An empty input becomes a Backspace over the selected text, which leaves the field truly
        // empty and not holding the blank that choosing a pair puts there.
        type(form.Fh, input);
        QTest::mouseClick(form.Omvandla, Qt::LeftButton);
        return form.Celsius->text();
    }
    // Pictures are painted on the form's surface and are not widgets, so a click on one is sent to
    // the surface at a point in its coordinates.
    void clickAt(QPoint p) { QTest::mouseClick(&form.surface(), Qt::LeftButton, {}, p); }

    // Pig state as the visibility of smiling, sulking and hero pictures.
    QString pig() const
    {
        // Each bool is written as 1 or 0, so a failed comparison shows all three pictures at once.
        // With the first two visible and the third hidden the text is "110".
        return QString("%1%2%3").arg(form.surfgris->visible()).arg(form.surgris->visible()).arg(form.stalgris->visible());
    }
};

// The digits stand in the order used by pig(). The smiling picture stays visible beneath the
// sulking one, hence "110" and not "010", while the hero replaces the smiling picture and can
// itself be shown together with the sulking one.
const QString smiling = "100", sulking = "110", hero = "001", heroOverSulking = "011";

// Reads the background from the field's palette, so the test does not depend on how a style paints
// the field.
QColor baseOf(const QLineEdit* field) { return field->palette().color(QPalette::Base); }

} // namespace

class FormTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installSwedishQtTexts(); } // as the program starts
    // Runs before each test function and each data row, which keeps expected texts such as "37,7"
    // independent of the machine's locale. Tests with a separator column override it before they
    // build their window.
    void init() { setDecimalSeparator(QChar(',')); }
    // Qt Test calls this after a failed test as well, so a separator set by one row does not reach
    // the next.
    void cleanup() { useSystemDecimalSeparator(); }

    void opensWithBubbleFourAndTheSulkingPig()
    {
        Window w;
        TForm1& f = w.form;
        QCOMPARE(f.windowTitle(), QString("Rorovirivar"));
        QCOMPARE(f.clientWidth(), 634);
        QCOMPARE(f.clientHeight(), 418);
        QCOMPARE(QApplication::focusWidget(), f.val);
        QVERIFY(f.bubbla4->visible());
        QCOMPARE(w.pig(), sulking);
        QVERIFY(f.sol->visible() && f.bubbla->visible());
        // Pictures answer visible(), widgets isVisible(). The widget list further down needs its
        // element type spelled out, because its members are of different classes and no common
        // type could be deduced.
        for (auto* hidden : {f.bubbla1, f.bubbla2, f.bubbla6, f.bubbla7})
            QVERIFY(!hidden->visible());
        QVERIFY(!f.skriv->visible() && !f.LF->visible() && !f.LC->visible());
        for (QWidget* hidden : std::initializer_list<QWidget*>{f.Fh, f.Celsius, f.Omvandla, f.val1, f.val2, f.val3, f.Om})
            QVERIFY(!hidden->isVisible());
        QVERIFY(f.Avsluta->isVisible());
        QVERIFY(w.dialogs.shown.empty());
    }

    // Right-clicking each field and the about text offers Swedish entries.
    void contextMenusAreSwedish()
    {
        Window w;
        // The input and output fields are hidden until a pair is chosen, and the about text until
        // its menu entry runs. Both steps are needed before a menu can be asked for on all four.
        w.choosePair("1");
        w.form.Om1Click();
        for (QWidget* box : std::initializer_list<QWidget*>{w.form.val, w.form.Fh, w.form.Celsius, w.form.Om}) {
            QVERIFY(box->isVisible());
            QCOMPARE(contextMenuEntries(box), swedishEditMenu);
        }
    }

    void picturesArePaintedInTheirPlaces()
    {
        Window w;
        const Surface& s = w.form.surface();
        QCOMPARE(s.pixel(50, 42), Color(0xFFE600));   // the sun's face
        QCOMPARE(s.pixel(600, 150), clAqua);          // the sky
        QCOMPARE(s.pixel(600, 400), Color(0x1E6FD9)); // the sea at the right
        // Bubble 4 is white inside while shown, and leaves the sky behind.
        const QPoint insideBubble4(264 + 60, 224 + 40);
        QCOMPARE(s.pixel(insideBubble4.x(), insideBubble4.y()), clWhite);
        w.choosePair("1");
        // Choosing a valid pair hides bubble 4, so the same point (324, 264) must now show what
        // lies beneath it. This catches a picture that is hidden without its area being repainted.
        QCOMPARE(s.pixel(insideBubble4.x(), insideBubble4.y()), clAqua);
    }

    // The pictures are rendered when first shown; each shows its drawing at
    // its bitmap size, over the aqua, pixel for pixel.
    void everyPictureShowsItsDrawingWhenShown()
    {
        Window w;
        TForm1& f = w.form;
        const struct {
            Picture* picture;
            const char* svg;
            QSize bitmap;
        } pictures[] = {
            {f.surfgris, "surfgris", {768, 210}}, {f.bubbla1, "bubbla1", {407, 209}}, {f.sol, "sol", {100, 84}},
            {f.surgris, "surgris", {285, 211}},   {f.stalgris, "stalgris", {285, 211}}, {f.bubbla, "bubbla", {173, 128}},
            {f.bubbla2, "bubbla2", {228, 108}},   {f.bubbla4, "bubbla4", {284, 113}},   {f.bubbla6, "bubbla6", {362, 139}},
            {f.bubbla7, "bubbla7", {450, 138}},
        };
        // Starts from a surface without any of these pictures, so that each one can be compared
        // alone with no other picture over it.
        for (const auto& p : pictures)
            p.picture->hide();
        // The deep copy keeps the bare background fixed while the surface is painted on in the
        // loop.
        const QImage empty = f.surface().image().copy();
        for (const auto& p : pictures) {
            p.picture->show();
            // A picture may reach outside the window: surfgris is 768 pixels wide and the client
            // area 634. Only the part on the surface can be compared.
            const QRect shown = p.picture->bounds().intersected(f.surface().image().rect());
            const QImage drawing = renderSvg(QStringLiteral(":/converter/%1.svg").arg(QLatin1String(p.svg)), p.bitmap, clAqua);
            // Clips once more to the bitmap's own size, since the picture's bounds need not be
            // equal to it.
            const QRect drawn = shown.intersected(QRect(p.picture->bounds().topLeft(), p.bitmap));
            // Both sides must be cut from the same part of the drawing. Subtracting the picture's
            // top left corner turns surface coordinates into drawing coordinates: for a picture at
            // (10, 20), surface point (15, 30) is drawing point (5, 10).
            QCOMPARE(f.surface().image().copy(drawn), drawing.copy(drawn.translated(-p.picture->bounds().topLeft())));
            p.picture->hide();
            // Hiding must bring back exactly the bare background. A leftover pixel would also
            // spoil the comparison for the next picture.
            QCOMPARE(f.surface().image(), empty);
        }
    }

    void windowedControlsInTheirPlacesAndTabOrder()
    {
        Window w;
        TForm1& f = w.form;
        QCOMPARE(f.val->geometry(), QRect(88, 128, 25, 21));
        QCOMPARE(f.Fh->geometry(), QRect(288, 80, 137, 21));
        QCOMPARE(f.Celsius->geometry(), QRect(288, 120, 137, 21));
        QCOMPARE(f.Omvandla->geometry(), QRect(456, 80, 121, 65));
        QCOMPARE(f.val2->geometry(), QRect(456, 48, 121, 21));
        QCOMPARE(f.Avsluta->geometry(), QRect(528, 368, 97, 41));
        QCOMPARE(f.Om->geometry(), QRect(112, 32, 385, 329));
        QCOMPARE(baseOf(f.val), QColor(255, 255, 0));
        QCOMPARE(baseOf(f.Fh), QColor(0, 255, 255));
        QCOMPARE(baseOf(f.Celsius), QColor(0, 255, 0));

        const QList<QWidget*> order{f.val, f.Fh, f.Celsius, f.Omvandla, f.val1, f.val2, f.val3, f.Avsluta, f.Om};
        QList<QWidget*> chain;
        // The focus chain is a ring that also holds widgets not listed here, such as the line
        // edits inside the combo boxes, so only listed ones are collected. If one were missing,
        // the walk would go round and collect others twice: the loop still ends and the comparison
        // fails.
        for (QWidget* w = f.val; chain.size() < order.size(); w = w->nextInFocusChain()) {
            if (order.contains(w))
                chain << w;
        }
        QCOMPARE(chain, order);
    }

    void labelsTakeTheWindowsFontInTheirOwnSizes()
    {
        Window w;
        TForm1& f = w.form;
        const std::pair<const Label*, int> labels[] = {{f.skriv, 13}, {f.LF, 16}, {f.LC, 16}};
        for (const auto& [label, pixels] : labels) {
            QCOMPARE(label->font().family(), f.font().family());
            QCOMPARE(label->font().pixelSize(), pixels);
        }
    }

    void typedTextIsLimitedButTheProgramWritesMore()
    {
        Window w;
        w.choosePair("12");
        QCOMPARE(w.form.val->text(), QString("1"));
        w.type(w.form.Fh, "123456");
        QCOMPARE(w.form.Fh->text(), QString("1234"));
        // The typing limit of Celsius is three characters, as "98765" leaving "987" shows, yet the
        // program itself writes the four of "37,7". The limit therefore has to apply to the user's
        // input and not to the text the program sets.
        QCOMPARE(w.convert("100"), QString("37,7"));
        QTest::keyClicks(w.form.Celsius, "9"); // four characters already: nothing more
        QCOMPARE(w.form.Celsius->text(), QString("37,7"));
        w.type(w.form.Celsius, "98765");
        QCOMPARE(w.form.Celsius->text(), QString("987"));
    }

    // Each way of pasting keeps to the typing limit: what fits goes in, the
    // rest is cut off, and a full field takes nothing more.
    void pastesAreCutToTheTypingLimit_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("Ctrl+V") << false;
        QTest::newRow("context menu") << true;
    }
    void pastesAreCutToTheTypingLimit()
    {
        QFETCH(bool, fromMenu);
        Window w;
        w.choosePair("1");
        QLineEdit* fh = w.form.Fh;
        QGuiApplication::clipboard()->setText(QStringLiteral("123456"));
        // Pastes by one of the two routes, so the same expectations hold for both. The menu route
        // needs the field visible, because it maps a point in the field to the screen.
        auto paste = [&] {
            if (!fromMenu) {
                QTest::keySequence(fh, QKeySequence::Paste);
                return;
            }
            // The event is sent straight to the field, since a simulated right click does not
            // produce a context menu event on every platform. The open menu is then found as the
            // active popup.
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), fh->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(fh, &event);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QAction* action = nullptr;
            for (QAction* a : menu->actions()) {
                // Compares only the start of the text, because an entry can carry its shortcut
                // after the name.
                if (a->text().startsWith(QLatin1String("Klistra &in")))
                    action = a;
            }
            QVERIFY(action);
            action->trigger();
            menu->close();
        };
        fh->setFocus(Qt::MouseFocusReason);
        fh->selectAll();
        paste();
        QCOMPARE(fh->text(), QString("1234"));
        // Puts the caret at the end with nothing selected. The field already holds its four
        // characters, so the paste must change nothing.
        fh->end(false);
        paste();
        QCOMPARE(fh->text(), QString("1234"));
        // Selects two characters from position 1. Removing "23" from "1234" leaves "1" and "4" and
        // room for two, so "12" goes between them, and the caret ends behind the pasted text at 1
        // + 2 = 3.
        fh->setSelection(1, 2);
        paste();
        QCOMPARE(fh->text(), QString("1124")); // "23" makes room for "12"
        QCOMPARE(fh->cursorPosition(), 3);
    }

    // A one-line field shows one line: a copied column of numbers pastes
    // its first line, in every field the user can type in.
    void aMultiLinePasteKeepsItsFirstLine()
    {
        Window w;
        w.choosePair("1");
        QList<QLineEdit*> fields;
        // Searching the children also finds the line edits inside the combo boxes, so a field
        // added later is covered without a change here. The three checks below guard against a
        // search that finds too little.
        for (QLineEdit* field : w.form.findChildren<QLineEdit*>())
            if (!field->isReadOnly())
                fields << field;
        QVERIFY(fields.contains(w.form.val));
        QVERIFY(fields.contains(w.form.Fh));
        QVERIFY(fields.contains(w.form.val1->lineEdit()));
        for (QLineEdit* field : fields) {
            QGuiApplication::clipboard()->setText(QStringLiteral("1\n2"));
            field->setFocus(Qt::MouseFocusReason);
            field->selectAll();
            QTest::keySequence(field, QKeySequence::Paste);
            QVERIFY2(!field->text().contains(QLatin1Char('\n')), qPrintable(field->objectName() + ": " + field->text()));
        }
        // The second round uses the two-character line ending. The carriage return must go as well
        // as the line feed, or the field would hold "12" and an invisible character.
        QGuiApplication::clipboard()->setText(QStringLiteral("12\r\n3"));
        w.type(w.form.Fh, QString());
        QTest::keySequence(w.form.Fh, QKeySequence::Paste);
        QCOMPARE(w.form.Fh->text(), QString("12"));
    }

    void shownResults_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("pair");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown");
        struct Row {
            const char* name;
            const char* pair;
            int direction;
            const char* input;
            const char* shown;
        };
        // Results are cut, not rounded: 100 F is 37,777... and shows as "37,7". Four characters
        // are kept, counting sign and separator, so 0 F gives "-17,". A longer integer part stays
        // whole, as in "16088", and so does an exponent. The rows pin the digits actually shown: 5
        // inches expects "12,6" although 5 times 2,54 is 12,7, so do not replace them with values
        // worked out by hand.
        const Row rows[] = {
            {"F to C 100", "1", 0, "100", "37,7"},
            {"F to C 212", "1", 0, "212", "100"},
            {"F to C -40", "1", 0, "-40", "-40"},
            {"F to C 0", "1", 0, "0", "-17,"},
            {"F to C 32", "1", 0, "32", "0"},
            {"C to F 37", "1", 1, "37", "98,5"},
            {"C to F 100", "1", 1, "100", "212"},
            {"C to F 0", "1", 1, "0", "32"},
            {"miles 1", "2", 0, "1", "1,60"},
            {"miles 100", "2", 0, "100", "160,"},
            {"miles 9999, integer part whole", "2", 0, "9999", "16088"},
            {"km 1000", "2", 1, "1000", "621"},
            {"km 1", "2", 1, "1", "0,62"},
            {"km 1E3", "2", 1, "1E3", "621"},
            {"km 1E-9, exponent kept", "2", 1, "1E-9", "6,20E-10"},
            {"km -1E4, signed integer part whole", "2", 1, "-1E4", "-6210"},
            {"inches 1", "3", 0, "1", "2,53"},
            {"inches 5", "3", 0, "5", "12,6"},
            {"cm 10", "3", 1, "10", "3,94"},
            {"leading separator", "3", 1, ",5", "0,19"},
        };
        // Makes two rows of each entry, one per separator. The point row replaces the comma in
        // both input and result, so ",5" giving "0,19" becomes ".5" giving "0.19".
        for (const Row& r : rows) {
            QTest::addRow("%s, comma", r.name) << QChar(',') << r.pair << r.direction << r.input << r.shown;
            QTest::addRow("%s, point", r.name) << QChar('.') << r.pair << r.direction
                                               << QString(r.input).replace(',', '.') << QString(r.shown).replace(',', '.');
        }
    }

    void shownResults()
    {
        QFETCH(QChar, separator);
        QFETCH(QString, pair);
        QFETCH(int, direction);
        QFETCH(QString, input);
        QFETCH(QString, shown);
        // Must come before the conversion, which reads the input and writes the result with this
        // separator.
        setDecimalSeparator(separator);
        Window w;
        w.choosePair(pair);
        QComboBox* lists[] = {w.form.val1, w.form.val2, w.form.val3};
        // The pairs are numbered from 1 and the array from 0, so pair "2" picks val2.
        w.chooseDirection(lists[pair.toInt() - 1], direction);
        QCOMPARE(w.convert(input), shown);
        QVERIFY(w.dialogs.shown.empty());
        QCOMPARE(w.pig(), smiling); // the start's sulking ends with a conversion
        QVERIFY(!w.form.bubbla2->visible());
    }

    void aConversionTakesAwayTheSulkingPigAndWarnings()
    {
        Window w;
        w.choosePair("1");
        QCOMPARE(w.pig(), sulking); // choosing a pair does not cheer it up
        w.convert("100");
        QCOMPARE(w.pig(), smiling);
    }

    // These inputs are turned away on their first character, without a message box. The accepted
    // separator depends on the setting: ",5" converts under a comma and is refused under a point.
    void refusedFirstCharacters_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("blankWarning");
        QTest::newRow("leading blank") << QChar(',') << " 5" << true;
        QTest::newRow("plus") << QChar(',') << "+5" << false;
        QTest::newRow("point where comma rules") << QChar(',') << ".5" << false;
        QTest::newRow("comma where point rules") << QChar('.') << ",5" << false;
        QTest::newRow("letter") << QChar(',') << "x" << false;
        QTest::newRow("the blank the pair leaves") << QChar(',') << " " << true;
    }

    void refusedFirstCharacters()
    {
        QFETCH(QChar, separator);
        QFETCH(QString, input);
        QFETCH(bool, blankWarning);
        setDecimalSeparator(separator);
        Window w;
        w.choosePair("2");
        // A refused input leaves a single blank as the result, not an empty text. Bubble 2 comes
        // with every refusal here, bubble 6 only when the first character is a blank.
        QCOMPARE(w.convert(input), QString(" "));
        QVERIFY(w.form.bubbla2->visible());
        QCOMPARE(w.form.bubbla6->visible(), blankWarning);
        QCOMPARE(w.pig(), sulking);
        QVERIFY(w.dialogs.shown.empty());
        // The next acceptable conversion takes the warnings away.
        QCOMPARE(w.convert("1000"), QString("1609"));
        QVERIFY(!w.form.bubbla2->visible() && !w.form.bubbla6->visible());
        QCOMPARE(w.pig(), smiling);
    }

    // These inputs get past the first-character check and fail later, in reading the number or in
    // the range check. The largest single is about 3,4E38: 9E38 is already too large, while 3E38
    // fits but exceeds it once multiplied by about 1,6.
    void errorsShowTheStandardBox_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("message");
        QTest::newRow("colon") << 0 << ":5" << "':5' is not a valid floating point value.";
        QTest::newRow("minus inside") << 0 << "1-2" << "'1-2' is not a valid floating point value.";
        QTest::newRow("minus alone") << 0 << "-" << "'-' is not a valid floating point value.";
        QTest::newRow("input beyond single") << 0 << "9E38" << "Floating point overflow.";
        QTest::newRow("result beyond single") << 0 << "3E38" << "Floating point overflow.";
        QTest::newRow("negative result beyond") << 0 << "-3E3" "8" << "Floating point overflow.";
    }

    void errorsShowTheStandardBox()
    {
        QFETCH(int, direction);
        QFETCH(QString, input);
        QFETCH(QString, message);
        // The box is expected to carry the application's name as its title, so the name has to be
        // set before the error occurs.
        QCoreApplication::setApplicationName("Rorovirivar");
        Window w;
        w.choosePair("2");
        w.chooseDirection(w.form.val2, direction);
        w.form.Fh->setText(input); // longer than one may type, as the program may
        QTest::mouseClick(w.form.Omvandla, Qt::LeftButton);
        // Comparing the whole list proves that exactly one box came. It also ends the test if
        // there was none, so the index 0 below exists.
        QCOMPARE(w.dialogs.texts(), QStringList{message});
        QCOMPARE(w.dialogs.shown[0].kind, BoxKind::Error);
        QCOMPARE(w.dialogs.shown[0].title, QString("Rorovirivar"));
        QCOMPARE(w.form.Celsius->text(), QString(" "));
        // The program goes on.
        QCOMPARE(w.convert("1"), QString("1,60"));
    }

    // The smallest single above zero is about 1,4E-45, so 1E-46 becomes zero. Too small is treated
    // as 0, unlike too large, which gives the overflow box.
    void tinyResultsAreNoError()
    {
        Window w;
        w.choosePair("2");
        w.chooseDirection(w.form.val2, 1);
        w.form.Fh->setText("1E-46");
        QTest::mouseClick(w.form.Omvandla, Qt::LeftButton);
        QVERIFY(w.dialogs.shown.empty());
        QCOMPARE(w.form.Celsius->text(), QString("0"));
    }

    // Empty is neither refused nor an error: no bubble and no box, and the result stays blank. It
    // still counts as a conversion for the pig, which stops sulking.
    void anEmptyInputConvertsNothingAndDoesNotFail()
    {
        Window w;
        w.choosePair("1");
        QCOMPARE(w.convert(""), QString(" "));
        QVERIFY(w.dialogs.shown.empty());
        QVERIFY(!w.form.bubbla2->visible() && !w.form.bubbla6->visible());
        QCOMPARE(w.pig(), smiling);
    }

    // The colours do not simply follow input and output. The first direction of pair 1 has an aqua
    // input, while the first direction of pairs 2 and 3 has a lime one.
    void directionsSetCaptionsAndColours_data()
    {
        QTest::addColumn<QString>("pair");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QColor>("inputColor");
        QTest::addColumn<QColor>("outputColor");
        const QColor aqua(0, 255, 255), lime(0, 255, 0);
        QTest::newRow("Fahrenheit") << "1" << 0 << "F" << "C" << aqua << lime;
        QTest::newRow("Celsius") << "1" << 1 << "C" << "F" << lime << aqua;
        QTest::newRow("Miles") << "2" << 0 << "M" << "Km" << lime << aqua;
        QTest::newRow("Kilometer") << "2" << 1 << "Km" << "M" << aqua << lime;
        QTest::newRow("Tum") << "3" << 0 << "Tum" << "Cm" << lime << aqua;
        QTest::newRow("Cm") << "3" << 1 << "Cm" << "Tum" << aqua << lime;
    }

    void directionsSetCaptionsAndColours()
    {
        QFETCH(QString, pair);
        QFETCH(int, index);
        QFETCH(QString, input);
        QFETCH(QString, output);
        QFETCH(QColor, inputColor);
        QFETCH(QColor, outputColor);
        Window w;
        TForm1& f = w.form;
        w.choosePair(pair);
        QComboBox* lists[] = {f.val1, f.val2, f.val3};
        QComboBox* list = lists[pair.toInt() - 1];
        for (QComboBox* l : lists)
            QCOMPARE(l->isVisible(), l == list);
        // Go to the other item and back, so that every row is reached by a change.
        w.chooseDirection(list, 1 - index);
        // Gives the input field something to lose, so that the blank expected after the change
        // proves it was cleared.
        w.type(f.Fh, "12");
        w.chooseDirection(list, index);
        QCOMPARE(f.LF->caption(), input);
        QCOMPARE(f.LC->caption(), output);
        QCOMPARE(baseOf(f.Fh), inputColor);
        QCOMPARE(baseOf(f.Celsius), outputColor);
        QCOMPARE(f.Fh->text(), QString(" "));
        QCOMPARE(f.Celsius->text(), QString(" "));
    }

    // The lists can be typed in. A text that matches no item clears both fields but adds no item
    // and leaves the direction alone: caption "C" and the lime input still belong to index 1.
    void aTypedListTextOnlyClearsTheFields()
    {
        Window w;
        TForm1& f = w.form;
        w.choosePair("1");
        w.chooseDirection(f.val1, 1);
        QCOMPARE(w.convert("37"), QString("98,5"));
        w.type(f.val1->lineEdit(), "Kelvin");
        QCOMPARE(f.val1->currentText(), QString("Kelvin"));
        QCOMPARE(f.val1->count(), 2);
        QCOMPARE(f.Fh->text(), QString(" "));
        QCOMPARE(f.Celsius->text(), QString(" "));
        QCOMPARE(f.LF->caption(), QString("C"));
        QCOMPARE(baseOf(f.Fh), QColor(0, 255, 0));
    }

    // Only the captions and the calculation return to the first direction. The list still reads
    // "Celsius" and the colours stay those of the second, so the fields here are lime and aqua,
    // the reverse of a fresh start with this pair.
    void clickingThePairFieldGoesBackToTheFirstDirection()
    {
        Window w;
        TForm1& f = w.form;
        w.choosePair("1");
        w.chooseDirection(f.val1, 1);
        QTest::mouseClick(f.val, Qt::LeftButton);
        QCOMPARE(f.val1->currentText(), QString("Celsius"));
        QCOMPARE(f.LF->caption(), QString("F"));
        QCOMPARE(f.LC->caption(), QString("C"));
        QCOMPARE(baseOf(f.Fh), QColor(0, 255, 0));
        QCOMPARE(baseOf(f.Celsius), QColor(0, 255, 255));
        QCOMPARE(w.convert("212"), QString("100")); // Fahrenheit to Celsius
    }

    // The valid pair comes first so that the fields and the button are already on screen. The test
    // then shows that an unknown pair hides the lists but keeps the rest, and that converting
    // gives a blank without a box.
    void anInvalidPairKeepsThePanelWithoutAList()
    {
        Window w;
        TForm1& f = w.form;
        w.choosePair("3");
        QCOMPARE(w.convert("5"), QString("12,6"));
        w.choosePair("7");
        QVERIFY(f.bubbla4->visible());
        QCOMPARE(w.pig(), sulking);
        QVERIFY(!f.val1->isVisible() && !f.val2->isVisible() && !f.val3->isVisible());
        QVERIFY(f.Fh->isVisible() && f.Celsius->isVisible() && f.Omvandla->isVisible() && f.LF->visible());
        QVERIFY(f.bubbla1->visible());
        QCOMPARE(w.convert("5"), QString(" "));
        QVERIFY(w.dialogs.shown.empty());
        w.choosePair("");
        QVERIFY(f.bubbla4->visible());
    }

    void tabbingOntoTheButtonConverts()
    {
        Window w;
        TForm1& f = w.form;
        w.choosePair("1");
        w.type(f.Fh, "100");
        // Celsius stands just before the button in the tab order, so one Tab reaches it. Gaining
        // focus that way is enough to convert, with no key or click on the button.
        f.Celsius->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.Celsius, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.Omvandla);
        QCOMPARE(f.Celsius->text(), QString("37,7"));
        // The focused button converts again on its keys.
        const struct {
            Qt::Key key;
            const char* input;
            const char* shown;
        } presses[] = {{Qt::Key_Space, "212", "100"}, {Qt::Key_Return, "32", "0"}, {Qt::Key_Enter, "-40", "-40"}};
        for (const auto& press : presses) {
            // Setting the text clears the old result, which the next line confirms. The result
            // read after the key press can therefore only come from that press.
            f.Fh->setText(press.input);
            QCOMPARE(f.Celsius->text(), QString(" "));
            QTest::keyClick(f.Omvandla, press.key);
            QCOMPARE(f.Celsius->text(), QString(press.shown));
        }
    }

    void editingTheInputClearsTheResult()
    {
        Window w;
        TForm1& f = w.form;
        w.choosePair("1");
        QCOMPARE(w.convert("100"), QString("37,7"));
        // A click alone clears the result, even though the input is unchanged. The second
        // conversion fills it again so that the keystroke can be tested separately.
        QTest::mouseClick(f.Fh, Qt::LeftButton);
        QCOMPARE(f.Celsius->text(), QString(" "));
        QCOMPARE(w.convert("100"), QString("37,7"));
        QTest::keyClick(f.Fh, Qt::Key_Backspace);
        QCOMPARE(f.Celsius->text(), QString(" "));
    }

    void thePigBecomesTheHeroWhoCannotCount()
    {
        Window w;
        TForm1& f = w.form;
        w.choosePair("1");
        w.clickAt({100, 330}); // the sulking pig's body
        QCOMPARE(w.pig(), hero);
        QVERIFY(!f.bubbla7->visible()); // not at the click itself

        QCOMPARE(w.convert("100"), QString("????"));
        QVERIFY(f.bubbla7->visible());
        QCOMPARE(f.resultText, QString("37,7")); // computed all the same
        // A refused input brings the sulking pig back under the hero and does not remove him, and
        // the field keeps the question marks where it would otherwise hold a blank.
        QCOMPARE(w.convert("+5"), QString("????"));
        QCOMPARE(w.pig(), heroOverSulking);
        QVERIFY(f.bubbla2->visible());

        f.Fh->setText(":5");
        QTest::mouseClick(f.Omvandla, Qt::LeftButton);
        QCOMPARE(w.dialogs.texts(), QStringList{"':5' is not a valid floating point value."});
        QCOMPARE(f.Celsius->text(), QString("????"));
        // The sulking picture is gone although the number could not be read, so it is taken away
        // before the conversion fails.
        QCOMPARE(w.pig(), hero);

        w.choosePair("9");
        QCOMPARE(w.pig(), heroOverSulking);
        QCOMPARE(w.convert("5"), QString("????"));
    }

    void bubbleSevenComesAtTheNextAction_data()
    {
        QTest::addColumn<int>("action");
        QTest::newRow("pair field") << 0;
        QTest::newRow("input field") << 1;
        QTest::newRow("direction change") << 2;
        QTest::newRow("button") << 3;
    }

    void bubbleSevenComesAtTheNextAction()
    {
        QFETCH(int, action);
        Window w;
        TForm1& f = w.form;
        w.choosePair("2");
        // Done before the click on the pig, because working in the input field is itself one of
        // the actions that bring bubble 7.
        w.type(f.Fh, "12");
        w.clickAt({600, 400}); // the sea, right of the sulking pig
        QCOMPARE(w.pig(), hero);
        QVERIFY(!f.bubbla7->visible());
        switch (action) {
        case 0: QTest::mouseClick(f.val, Qt::LeftButton); break;
        case 1: QTest::mouseClick(f.Fh, Qt::LeftButton); break;
        // The list stands at index 0 after the pair is chosen, so index 1 is a real change and
        // reaches the handler.
        case 2: w.chooseDirection(f.val2, 1); break;
        case 3: QTest::mouseClick(f.Omvandla, Qt::LeftButton); break;
        }
        QVERIFY(f.bubbla7->visible());
    }

    void clicksGoToTheTopmostShownPicture()
    {
        Window w;
        TForm1& f = w.form;
        w.choosePair("1");
        w.clickAt({100, 330});
        w.convert("1");
        QVERIFY(f.bubbla7->visible());
        // Bubble 7 lies over the hero here and takes the click, so the pig does not change. The
        // next click hits the hero where nothing covers him; it brings back the smiling pig, hides
        // the bubble and makes results readable again.
        w.clickAt({220, 300}); // the hero's head, under bubble 7
        QCOMPARE(w.pig(), hero);
        w.clickAt({60, 330}); // the hero's body
        QCOMPARE(w.pig(), smiling);
        QVERIFY(!f.bubbla7->visible());
        QCOMPARE(w.convert("100"), QString("37,7"));

        w.clickAt({60, 160}); // the choice bubble lies over nothing that clicks
        QCOMPARE(w.pig(), smiling);
        w.clickAt({600, 400}); // the sea of the smiling pig
        QCOMPARE(w.pig(), hero);
    }

    // Pictures take no focus: typing goes on in the field after a click on
    // the sun, a bubble or the pig.
    void clickingAPictureLeavesTheCaretInTheField()
    {
        Window w;
        TForm1& f = w.form;
        w.choosePair("1");
        w.type(f.Fh, "1");
        for (QPoint picture : {QPoint(50, 40), QPoint(60, 160), QPoint(100, 330)}) {
            w.clickAt(picture);
            QCOMPARE(QApplication::focusWidget(), f.Fh);
        }
        QCOMPARE(w.pig(), hero);
        // Sends the keys to whichever widget has the focus and not to Fh by name. The text becomes
        // "100" only if both focus and caret stayed behind the "1".
        QTest::keyClicks(QApplication::focusWidget(), "00");
        QCOMPARE(f.Fh->text(), QString("100"));
    }

    void theMemoShowsAndHides()
    {
        Window w;
        TForm1& f = w.form;
        QVERIFY(!f.Om->isVisible());
        f.Om1->click();
        QVERIFY(f.Om->isVisible());
        const QStringList lines = f.Om->toPlainText().split('\n');
        // The first 23 lines are compared with the program's own list. Several are also spelled
        // out below, so that an accidental change in that list is noticed.
        QCOMPARE(lines.mid(0, 23), aboutLines().mid(0, 23));
        QCOMPARE(lines.size(), 25);
        QCOMPARE(lines[1], QString("Med Rorovirivar kan du omvandla olika  Amerikanska mått till Europeiska"));
        QCOMPARE(lines[6], QString("    Fahrenheit-Celsius (och tvärtom)"));
        QCOMPARE(lines[12], QString("Värdet du vill omvandla skriver du in i det övre fältet till höger, svaret kommer "));
        QCOMPARE(lines[16], QString("(Exakt ovanför knappen \"omvandla\")"));
        // The closing credit: this project and its licence.
        QCOMPARE(lines[23], QString("Rorovirivar 1.0 © 2026 Fyra svenska program-projektet"));
        QCOMPARE(lines[24], QString("Fri programvara under GNU GPL, version 3 eller senare."));
        QVERIFY(!f.Om->isReadOnly());
        // A text edit receives mouse events through its viewport, so the click has to be sent
        // there. One click hides the text, although the field can be edited.
        QTest::mouseClick(f.Om->viewport(), Qt::LeftButton, {}, QPoint(50, 50));
        QVERIFY(!f.Om->isVisible());
        f.Om1->click();
        QVERIFY(f.Om->isVisible());
    }

    void theMenuHoldsOmUnderHjalp()
    {
        Window w;
        QCOMPARE(w.form.MainMenu1.items().size(), size_t(1));
        QCOMPARE(w.form.Hjlp1->caption(), QString("&Hjälp"));
        QCOMPARE(w.form.Om1->caption(), QString("Om..."));
    }

    void avslutaClosesTheWindow_data()
    {
        // Zero can stand for the mouse because none of the keys used here has that value.
        QTest::addColumn<int>("key"); // 0: a mouse click
        QTest::newRow("click") << 0;
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }

    void avslutaClosesTheWindow()
    {
        QFETCH(int, key);
        Window w;
        QVERIFY(!w.form.Avsluta->isDefault());
        // Not the window's default: Enter in a field leaves the window open.
        w.choosePair("1");
        w.type(w.form.Fh, "100");
        QTest::keyClick(w.form.Fh, Qt::Key_Return);
        QVERIFY(w.form.isVisible());
        if (key == 0) {
            QTest::mouseClick(w.form.Avsluta, Qt::LeftButton);
        } else {
            // The button reacts to keys only while it has the focus. As it is not the default
            // button, Return pressed in another field does not reach it.
            w.form.Avsluta->setFocus(Qt::TabFocusReason);
            QTest::keyClick(w.form.Avsluta, Qt::Key(key));
        }
        QVERIFY(!w.form.isVisible());
    }
};

// Supplies main() and runs the private slots as tests, with each slot ending in _data filling the
// rows for its namesake. The include after it is needed because the class with Q_OBJECT is defined
// in this source file and not in a header.
QTEST_MAIN(FormTest)
#include "form_test.moc"
