// The notes keep Tab for typing tabs; Ctrl+Tab and Ctrl+Shift+Tab take the
// keyboard out of them to the buttons and fields, and back.
#include "quorana_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

class NotesFocusTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QApplication::setApplicationName("Quorana");
        QDir::setCurrent(QDir::tempPath());
    }

    void tabTypesATabAndCtrlTabLeavesTheNotes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("forward");
        QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << true;
        // What a keyboard sends for Ctrl+Shift+Tab.
        QTest::newRow("Ctrl+Shift+Backtab") << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier) << false;
        QTest::newRow("Ctrl+Shift+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier | Qt::ShiftModifier) << false;
    }

    void tabTypesATabAndCtrlTabLeavesTheNotes()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, forward);
        QuoranaFixture f;
        f.form->showActive();
        QVERIFY(QTest::qWaitForWindowActive(f.form.get()));
        TMemo* memo = f.form->Memo1;
        memo->setFocus();
        QTRY_VERIFY(memo->hasFocus());

        QTest::keyClicks(memo, "a");
        QTest::keyClick(memo, Qt::Key_Tab);
        QTest::keyClicks(memo, "b");
        QCOMPARE(memo->text(), QString("a\tb"));
        QVERIFY(memo->hasFocus());

        QTest::keyClick(memo, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(memo->text(), QString("a\tb"));
        QWidget* now = QApplication::focusWidget();
        QVERIFY(now && now != memo);
        QVERIFY2(qobject_cast<QPushButton*>(now) || qobject_cast<QLineEdit*>(now), now->metaObject()->className());
        // One plain step the other way comes back to the notes.
        QTest::keyClick(now, Qt::Key_Tab, forward ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY(memo->hasFocus());
        QCOMPARE(memo->text(), QString("a\tb"));
    }
};

QTEST_MAIN(NotesFocusTest)
#include "notes_focus_test.moc"
