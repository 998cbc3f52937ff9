/*
 * Reads the main window through Qt's accessibility tree and compares roles, names and values with
 * the expected Swedish ones. A single test shows the window, checks its controls and menu, then
 * loads a sound and sets the notes to see that the values reported follow the fields.
 */
#include "quorana_fixture.h"

#include "support/accessible_tree.h"

#include <QLineEdit>
#include <QMenuBar>

using namespace accessible_tree;

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    // The button bar, the two time fields and the notes, each by a name a
    // screen reader can say.
    void theWindowReadAsAScreenReaderDoes()
    {
        QuoranaFixture f;
        f.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
        QWidget* window = f.form.get();
        QVERIFY2(faults(window).isEmpty(), qPrintable(faults(window).join('\n')));

        QCOMPARE(names(shownWithRole(window, QAccessible::Button)),
                 QStringList({"Välj ljudfil...", "Avspelning", "Stopp", "Markera Tid", "Backa 10 s."}));
        QCOMPARE(names(shownWithRole(window, QAccessible::EditableText)),
                 QStringList({"Spelad tid", "Total speltid", "Anteckningar"}));
        QAccessibleInterface* bar = of(f.form->menuBar());
        QCOMPARE(name(bar->child(0)), QString("Arkiv"));
        // From the menu bar: its first entry, that entry's menu, and the second item in it.
        QCOMPARE(name(bar->child(0)->child(0)->child(1)), QString("Öppna..."));

        // 3725000 ms is 3725 s: 1 h, 2 min and 5 s.
        f.form->LoadSoundFile(f.soundFile("lektion.wav", 3725000));
        QCOMPARE(find(window, "Total speltid")->text(QAccessible::Value), QString("01:02:05"));
        f.form->Memo1->setText("LJUDFIL=lektion.wav\n00:10 hej");
        QVERIFY(find(window, "Anteckningar")->text(QAccessible::Value).endsWith("00:10 hej"));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
