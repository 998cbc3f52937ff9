#include "omvandlare.h"

#include <platform/numbers.h>
#include <platform/recording_dialogs.h>

#include "shown_window.h"
#include "support/accessible_tree.h"

#include <QApplication>
#include <QComboBox>
#include <QMenuBar>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace platform;
using namespace accessible_tree;

namespace {

struct Window : ShownWindow {
    // The pictures and labels on the surface a screen reader finds, in
    // drawing order.
    QStringList graphicNames()
    {
        QStringList list;
        QAccessibleInterface* surface = of(&form.surface());
        for (int i = 0; i < surface->childCount(); ++i) {
            QAccessibleInterface* node = surface->child(i);
            // Pictures and labels have no QObject behind their accessible node, which tells them
            // from the fields, lists and buttons on the same surface.
            if (!node->object() && shown(node))
                list << name(node);
        }
        return list;
    }
    // The role matters: a unit label and the field beside it share a name such as "F", and only
    // the field is wanted.
    QAccessibleInterface* field(const QString& label) { return find(&form, label, QAccessible::EditableText); }
};

// These must match the names set in namePictures character for character, odd spacing included.
const QString choose = "Välj: 1. Temperatur 2. Avstånd 3. Mått";
const QString onlyDigits = "Observera! Endast siffror!";
const QString pairWanted = "Observera! Skriv 1 , 2 eller 3!";
const QString leadingBlank = "Observera! Du har skrivit ett blanktecken i början!";
const QString heroCannot = "Använd den normala grisen Stålgrisen kan inte räkna matte!";

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    // The expected "98,5" needs a decimal comma whatever the system's locale says; cleanup gives
    // the system's separator back after each test.
    void init() { setDecimalSeparator(QChar(',')); }
    void cleanup() { useSystemDecimalSeparator(); }

    // What a screen-reader user meets from the start to a result: the
    // bubbles as the pig says them, the fields by their labels.
    void aConversionReadAsAScreenReaderDoes()
    {
        Window w;
        QVERIFY2(faults(&w.form).isEmpty(), qPrintable(faults(&w.form).join('\n')));
        // The pair field is empty when the window first becomes active, so valChange has already
        // put up the warning and the sour pig. The ordinary pig stays listed, as valChange does
        // not hide it.
        QCOMPARE(w.graphicNames(), QStringList({"Grisen", "Solen", "Grisen surar", choose, pairWanted}));
        QAccessibleInterface* pair = w.field("Välj:");
        QVERIFY(pair);
        QVERIFY(pair->state().focused);
        QVERIFY(!w.field("F")); // the panel is not shown yet
        QVERIFY(find(&w.form, "Avsluta", QAccessible::Button));

        EventLog log;
        w.type(w.form.val, "1");
        // Only the warning goes: a valid pair does not hide the sour pig, which stays until the
        // next conversion.
        QCOMPARE(log.namesOf(QAccessible::ObjectHide), QStringList({pairWanted}));
        QCOMPARE(w.graphicNames(), QStringList({"Grisen", "Skriv vad du vill omvandla!", "F", "C", "Solen", "Grisen surar", choose}));
        // Looked up once and kept, so the checks after the swap show the same two fields under new
        // names.
        QAccessibleInterface* input = w.field("F");
        QAccessibleInterface* output = w.field("C");
        QVERIFY(input && output);
        QVERIFY(find(&w.form, "Omvandla!", QAccessible::Button));
        QVERIFY(find(&w.form, "Fahrenheit", QAccessible::ComboBox));

        // The change of list text runs valch, which sets the input caption first and the output
        // caption second; the log below expects that order.
        w.form.val1->setCurrentIndex(1); // Celsius to Fahrenheit: the labels swap
        QCOMPARE(input->text(QAccessible::Name), QString("C"));
        QCOMPARE(output->text(QAccessible::Name), QString("F"));
        QCOMPARE(log.namesOf(QAccessible::NameChanged), QStringList({"C", "F"})); // the unit labels

        w.type(w.form.Fh, "37");
        log.clear();
        // The click also focuses the button, but the entry handler ignores mouse focus, so the
        // conversion runs once.
        QTest::mouseClick(w.form.Omvandla, Qt::LeftButton);
        QCOMPARE(output->text(QAccessible::Value), QString("98,5"));
        QCOMPARE(w.graphicNames(), QStringList({"Grisen", "Skriv vad du vill omvandla!", "C", "F", "Solen", choose}));
        QCOMPARE(log.namesOf(QAccessible::ObjectHide), QStringList({"Grisen surar"}));

        // A blank first: bubbles 6 and 2 are both up, only 6 can be seen.
        w.type(w.form.Fh, " 5");
        log.clear();
        QTest::mouseClick(w.form.Omvandla, Qt::LeftButton);
        // mid(5) skips the pig, the prompt, both unit labels and the sun, which are the same as
        // before.
        QCOMPARE(w.graphicNames().mid(5), QStringList({"Grisen surar", choose, leadingBlank}));
        QCOMPARE(log.namesOf(QAccessible::ObjectShow), QStringList({leadingBlank, "Grisen surar"}));
        QVERIFY(!find(&w.form, onlyDigits));
        QVERIFY2(faults(&w.form).isEmpty(), qPrintable(faults(&w.form).join('\n')));
    }

    // The pig is pressed as a screen reader presses it, and the hero answers.
    void thePigIsPressedByItsName()
    {
        Window w;
        w.type(w.form.val, "2");
        QAccessibleInterface* pig = find(&w.form, "Grisen", QAccessible::Button);
        QVERIFY(pig);
        QVERIFY(!find(&w.form, "Hjälten"));
        pig->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Polls for up to ten seconds, so the press need not take effect before doAction returns.
        QTRY_VERIFY_WITH_TIMEOUT(w.form.stalgris->visible(), 10000);
        QVERIFY(find(&w.form, "Hjälten", QAccessible::Button));
        QVERIFY(!find(&w.form, "Grisen"));

        w.type(w.form.Fh, " 1"); // the blank's bubble comes up under the hero's
        QTest::mouseClick(w.form.Omvandla, Qt::LeftButton);
        QVERIFY(find(&w.form, heroCannot, QAccessible::Graphic));
        QVERIFY(!find(&w.form, leadingBlank));
        QCOMPARE(w.field("Km")->text(QAccessible::Value), QString("????"));

        EventLog log;
        // Pressing the hero hides his own bubble but not the blank's, which was covered all along;
        // being uncovered is reported as a show event.
        find(&w.form, "Hjälten")->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY_WITH_TIMEOUT(!w.form.stalgris->visible(), 10000);
        QVERIFY(!find(&w.form, heroCannot));
        QVERIFY(find(&w.form, "Grisen"));
        // The hero's bubble gone, the blank's bubble is seen again.
        QVERIFY(find(&w.form, leadingBlank));
        QVERIFY(log.namesOf(QAccessible::ObjectShow).contains(leadingBlank));
    }

    // A screen reader follows the field or button in use, not the pictures:
    // what the pig says comes up as that control's description, and goes
    // with the bubble. Through the keyboard alone, as such a user works.
    void whatThePigSaysIsSaidThroughTheControlInUse()
    {
        Window w;
        const auto description = [](QWidget* widget) { return of(widget)->text(QAccessible::Description); };
        const auto told = [](EventLog& log) { return log.namesOf(QAccessible::DescriptionChanged); };
        EventLog log;
        w.type(w.form.val, "x");
        QCOMPARE(told(log), QStringList({"Välj:"}));
        QCOMPARE(description(w.form.val), pairWanted);

        log.clear();
        w.type(w.form.val, "1");
        QCOMPARE(description(w.form.val), QString("Skriv vad du vill omvandla!"));
        QVERIFY(told(log).contains("Välj:"));

        QTest::keyClick(w.form.val, Qt::Key_Tab); // on to the input field
        QTRY_VERIFY(w.form.Fh->hasFocus());
        QTest::keyClicks(w.form.Fh, " 5");
        log.clear();
        for (int i = 0; i < 5 && !w.form.Omvandla->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(w.form.Omvandla->hasFocus());
        QCOMPARE(told(log), QStringList({"Omvandla!"}));
        QCOMPARE(description(w.form.Omvandla), leadingBlank);
        // One control carries a message at a time.
        QCOMPARE(description(w.form.val), QString());

        // The next conversion takes the bubble away, and what it told.
        w.type(w.form.Fh, "5");
        for (int i = 0; i < 5 && !w.form.Omvandla->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(!w.form.bubbla6->visible());
        QCOMPARE(description(w.form.Omvandla), QString());
    }

    void theSunAndTheBubblesTakeNoPress()
    {
        Window w;
        // connectHandlers gives a click handler to the three pigs but to none of these, and the
        // warning is on screen because no pair is typed yet.
        for (const QString& picture : {QString("Solen"), choose, pairWanted}) {
            QAccessibleInterface* node = find(&w.form, picture);
            QVERIFY2(node, qPrintable(picture));
            QCOMPARE(node->role(), QAccessible::Graphic);
            QVERIFY(node->actionInterface()->actionNames().isEmpty());
        }
    }

    void theAboutMemoIsNamedAfterItsMenuEntry()
    {
        Window w;
        QVERIFY(!find(&w.form, "Om..."));
        w.form.Om1->click();
        QAccessibleInterface* memo = find(&w.form, "Om...", QAccessible::EditableText);
        QVERIFY(memo);
        // The value begins with the first two entries of aboutLines, joined by a line break.
        QVERIFY(memo->text(QAccessible::Value).startsWith("Om...\nMed Rorovirivar"));
        QAccessibleInterface* bar = of(w.form.menuBar());
        QCOMPARE(name(bar->child(0)), QString("Hjälp"));
    }
};

// Supplies main with a QApplication; the moc include below is needed because the Q_OBJECT class is
// declared in a .cpp.
QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
