#include "platform/form.h"
#include "platform/menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace platform;

class MenuTest : public QObject {
    Q_OBJECT

private slots:
    void shortcutRunsHandlersAboveTheEntryFirst()
    {
        QStringList calls;
        MainMenu menu;
        auto& game = menu.add(" &Spel ", Qt::Key_F3);
        game.onClick = [&] { calls << "game"; };
        auto& start = game.add("&START !", Qt::Key_F2);
        start.onClick = [&] { calls << "start"; };
        auto& reset = game.add("&Nollställ", Qt::Key_F3);
        reset.onClick = [&] { calls << "reset"; };
        auto& speed = menu.add(" &Fart ");
        speed.onClick = [&] { calls << "speed"; };
        auto& car = speed.add("&Bil", Qt::Key_F6);
        car.onClick = [&] { calls << "car"; };

        QVERIFY(menu.shortcut(Qt::Key_F2));
        QCOMPARE(calls, QStringList({"game", "start"}));
        calls.clear();
        // The top entry carries F3 and is met first: the reset entry never runs by key.
        QVERIFY(menu.shortcut(Qt::Key_F3));
        QCOMPARE(calls, QStringList({"game"}));
        calls.clear();
        QVERIFY(menu.shortcut(Qt::Key_F6));
        QCOMPARE(calls, QStringList({"speed", "car"}));
        calls.clear();
        QVERIFY(!menu.shortcut(Qt::Key_F11));
        QVERIFY(calls.isEmpty());
    }

    void keysReachTheMenuFromTheWindowAndShowTheirShortcut()
    {
        QStringList calls;
        MainMenu menu;
        auto& help = menu.add(" &Hjälp ");
        help.onClick = [&] { calls << "top"; };
        auto& item = help.add("&Hjälp...", Qt::Key_F1);
        item.onClick = [&] { calls << "help"; };
        Form form;
        form.setMainMenu(menu);
        int keyDowns = 0;
        form.surface().onKeyDown = [&](int) { ++keyDowns; };
        form.resize(300, 200);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form, 30000));
        form.surface().setFocus();

        QTest::keyClick(&form.surface(), Qt::Key_F1);
        QCOMPARE(calls, QStringList({"top", "help"}));
        QCOMPARE(keyDowns, 0); // a shortcut is not also a key-down for the form
        QTest::keyClick(&form.surface(), Qt::Key_Left);
        QCOMPARE(keyDowns, 1);

        const QList<QAction*> actions = form.menuBar()->actions().first()->menu()->actions();
        QCOMPARE(actions.first()->text(), QString("&Hjälp...\tF1"));
        QVERIFY(actions.first()->shortcut().isEmpty()); // Qt never fires it on its own
    }

    void checkMarksFollowTheModelNotQt()
    {
        MainMenu menu;
        auto& top = menu.add("&Val");
        auto& option = top.add("&Bubblor");
        option.onClick = [&] { /* handler decides; here it does nothing */ };
        Form form;
        form.setMainMenu(menu);
        QAction* action = form.menuBar()->actions().first()->menu()->actions().first();
        option.setChecked(true);
        QVERIFY(action->isChecked());
        action->trigger();
        QVERIFY(option.checked());
        QVERIFY(action->isChecked());
        option.setEnabled(false);
        QVERIFY(!action->isEnabled());
    }
};

QTEST_MAIN(MenuTest)
#include "menu_test.moc"
