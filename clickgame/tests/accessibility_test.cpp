#include "Unit1spel15.h"
#include "platform/recording_dialogs.h"

#include "support/accessible_tree.h"

#include <QPushButton>
#include <QTest>

using namespace platform;
using namespace accessible_tree;

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    // A whole game as a screen reader follows it: Start, the monsters
    // pressed by name, the score line and the rating.
    void aGameReadAsAScreenReaderDoes()
    {
        RecordingDialogs dialogs;
        Tspel w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The test runs the game's timers by hand.
        w.Timer8->setEnabled(false);

        QAccessibleInterface* surface = of(&w.surface());
        // The four hidden buttons behind the monsters are not offered.
        QCOMPARE(childNames(surface), QStringList({"Spelautomaten", "© Fyra svenska program, GPL 3+", "Start"}));
        QVERIFY2(faults(&w).isEmpty(), qPrintable(faults(&w).join('\n')));

        EventLog log;
        QTest::mouseClick(w.Button2, Qt::LeftButton);
        for (Timer* t : {w.Timer1, w.Timer2, w.Timer3, w.Timer4, w.Timer5, w.Timer6, w.Timer7, w.slut})
            t->setEnabled(false);
        QCOMPARE(log.namesOf(QAccessible::NameChanged),
                 QStringList({"Du har 0 poäng", "Tryck på monsterna som pluppar upp ur hålen"}));
        QVERIFY(find(&w, "Du har 0 poäng", QAccessible::StaticText));
        QVERIFY(!find(&w, "Monster"));

        w.Timer1Timer(); // the first monster pops up
        QAccessibleInterface* monster = find(&w, "Monster", QAccessible::Button);
        QVERIFY(monster);
        QCOMPARE(monster->rect().topLeft(), w.surface().mapToGlobal(QPoint(24, 208)));
        log.clear();
        monster->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE_WITH_TIMEOUT(w.score, 1, 10000);
        QCOMPARE(log.namesOf(QAccessible::NameChanged), QStringList({"Du har 1 poäng"}));
        // Hit, it sinks into its hole (no height left) and is no longer offered.
        QVERIFY(!find(&w, "Monster"));

        log.clear();
        w.slutTimer();
        QCOMPARE(log.namesOf(QAccessible::NameChanged), QStringList({"Du fick bara 1 poäng!"}));
        QVERIFY(find(&w, "Du fick bara 1 poäng!", QAccessible::StaticText));
        QVERIFY(!find(&w, "Du har 1 poäng")); // the score line is cut to no height
        QVERIFY2(faults(&w).isEmpty(), qPrintable(faults(&w).join('\n')));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
