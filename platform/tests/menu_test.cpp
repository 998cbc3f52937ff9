/*
 * Drives a MainMenu in two ways: by asking it directly to handle a key, and through a Form whose
 * menu bar and surface receive simulated keys and clicks. Handlers append their names to a list,
 * so the tests see both which entries ran and in what order. Callbacks on the surface record the
 * keys that got past the menu. Tests that type first wait for the window to be exposed or active
 * and give the surface the focus, since the keys would otherwise have no sure receiver.
 */
#include "platform/form.h"
#include "platform/menu.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace platform;

// The handlers capture locals of the test by reference, so those locals are declared before the
// menu. The menu in turn is declared before the form that shows it, so the form is destroyed
// first.
class MenuTest : public QObject {
    Q_OBJECT

private slots:
    void shortcutRunsHandlersAboveTheEntryFirst()
    {
        QStringList calls;
        MainMenu menu;
        // add() returns the new entry by reference; a copy would take the handler and the
        // subentries away from the menu itself.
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

        // The handler of the menu that holds the entry runs before the entry's own, so F2 gives
        // game and then start.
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
        // A key that no entry carries returns false and runs nothing, not even the handlers of the
        // top entries.
        QVERIFY(!menu.shortcut(Qt::Key_F11));
        QVERIFY(calls.isEmpty());
    }

    // Keys Qt has no code for (XF86RFKill, XF86Fn, SunProps) come as key 0;
    // only an entry that carries a key may run, never one without a shortcut.
    void aKeyWithoutCodeRunsNoEntry_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("key 0") << 0;
        QTest::newRow("Qt::Key_unknown") << int(Qt::Key_unknown);
    }

    // Tries the key by both ways in: a direct call of shortcut(), and a key press delivered to the
    // surface. Neither may run a handler, and the surface must not report the press as a key-down
    // either.
    void aKeyWithoutCodeRunsNoEntry()
    {
        QFETCH(int, key);
        QStringList calls;
        MainMenu menu;
        auto& game = menu.add(" &Spel ", Qt::Key_F3);
        game.onClick = [&] { calls << "game"; };
        game.add("&START !", Qt::Key_F2).onClick = [&] { calls << "start"; };
        // This entry and the next are added without a key, so they are the ones that a search for
        // key 0 could match by mistake.
        game.add("-");
        game.add("&Ljud på").onClick = [&] { calls << "sound"; };
        Form form;
        form.setMainMenu(menu);
        int keyDowns = 0;
        form.surface().onKeyDown = [&](int) { ++keyDowns; };
        form.resize(300, 200);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.surface().setFocus();

        QVERIFY(!menu.shortcut(key));
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // sendEvent() delivers the press before it returns, so the lists can be compared at once.
        QCoreApplication::sendEvent(&form.surface(), &press);
        QCOMPARE(calls, QStringList());
        QCOMPARE(keyDowns, 0);
    }

    // After Escape out of a menu, opened with the mouse or its access letter,
    // the next keys go to the window again: no menu opens by its letter or
    // by Down, and the window sees the keys.
    void afterEscapeOutOfAMenuTheKeysReachTheWindow_data()
    {
        QTest::addColumn<bool>("byMouse");
        QTest::newRow("opened with the mouse") << true;
        QTest::newRow("opened with Alt+F") << false;
    }

    // Opens the second menu, leaves it with Escape, then types S, the access letter of the first
    // menu, and Down. A menu bar that still held the keyboard would open a menu on either key.
    void afterEscapeOutOfAMenuTheKeysReachTheWindow()
    {
        QFETCH(bool, byMouse);
        MainMenu menu;
        menu.add(" &Spel ").add("&START !", Qt::Key_F2);
        menu.add(" &Fart ").add("&Bil", Qt::Key_F6);
        Form form;
        form.setMainMenu(menu);
        QString typed;
        QList<int> keyDowns;
        form.surface().onKeyPress = [&](QChar c) { typed += c; };
        form.surface().onKeyDown = [&](int vk) { keyDowns << vk; };
        form.resize(400, 300);
        form.showActive();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.surface().setFocus();

        QMenuBar* bar = form.menuBar();
        QAction* fart = bar->actions().at(1);
        // The click goes to the bar itself, while Alt+F goes to the window, so that Qt finds the
        // menu by its access letter.
        if (byMouse)
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(fart).center());
        else
            QTest::keyClick(form.windowHandle(), Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() != nullptr, 10000);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() == nullptr, 10000);
        // Lets whatever the closing menu has queued run first, so that the keys below meet the
        // settled state.
        QCoreApplication::processEvents();

        QTest::keyClick(form.windowHandle(), Qt::Key_S);
        QTest::keyClick(form.windowHandle(), Qt::Key_Down);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        // Down yields no character, so only the S is typed, in lower case because Shift is not
        // held. The key-down list names the same key by its capital letter.
        QCOMPARE(typed, QString("s"));
        QCOMPARE(keyDowns, QList<int>({'S', VirtualKey::Down}));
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
        // Left belongs to no entry and must get through, which also proves that the counter works
        // and that the zero above means something.
        QTest::keyClick(&form.surface(), Qt::Key_Left);
        QCOMPARE(keyDowns, 1);

        const QList<QAction*> actions = form.menuBar()->actions().first()->menu()->actions();
        // Qt shows the text after the tab in the shortcut column of the menu, so the key is
        // visible without being set as a shortcut of the action.
        QCOMPARE(actions.first()->text(), QString("&Hjälp...\tF1"));
        QVERIFY(actions.first()->shortcut().isEmpty()); // Qt never fires it on its own
    }

    // F10 opens the first menu, running its handler as opening it by mouse
    // does; Escape gives the keys back to the window. An entry carrying F10
    // keeps it.
    void f10OpensTheFirstMenuUnlessAnEntryCarriesIt_data()
    {
        QTest::addColumn<bool>("entryCarriesF10");
        QTest::newRow("free") << false;
        QTest::newRow("carried by an entry") << true;
    }

    // With F10 on an entry the key acts as any other shortcut: speed and car run and no menu
    // opens. Otherwise the first menu opens and its handler runs exactly once.
    void f10OpensTheFirstMenuUnlessAnEntryCarriesIt()
    {
        QFETCH(bool, entryCarriesF10);
        QStringList calls;
        MainMenu menu;
        auto& game = menu.add(" &Spel ");
        game.onClick = [&] { calls << "game"; };
        game.add("&START !", Qt::Key_F2);
        auto& speed = menu.add(" &Fart ");
        speed.onClick = [&] { calls << "speed"; };
        // A key of 0 stands for an entry without a shortcut.
        speed.add("&Bil", entryCarriesF10 ? Qt::Key_F10 : 0).onClick = [&] { calls << "car"; };
        Form form;
        form.setMainMenu(menu);
        int keyDowns = 0;
        form.surface().onKeyDown = [&](int) { ++keyDowns; };
        form.resize(400, 300);
        form.showActive();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.surface().setFocus();

        QTest::keyClick(form.windowHandle(), Qt::Key_F10);
        // The F10 press itself is used up in both cases and never reaches the surface.
        QCOMPARE(keyDowns, 0);
        if (entryCarriesF10) {
            QCOMPARE(calls, QStringList({"speed", "car"}));
            QCOMPARE(QApplication::activePopupWidget(), nullptr);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() != nullptr, 10000);
        QCOMPARE(QApplication::activePopupWidget(), form.menuBar()->actions().first()->menu());
        QCOMPARE(calls, QStringList({"game"}));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() == nullptr, 10000);
        QCoreApplication::processEvents();
        // A menu bar still holding the keyboard would take Left to move between its menus; the
        // count of 1 shows that the surface got it.
        QTest::keyClick(form.windowHandle(), Qt::Key_Left);
        QCOMPARE(keyDowns, 1);
    }

    void checkMarksFollowTheModelNotQt()
    {
        MainMenu menu;
        auto& top = menu.add("&Val");
        auto& option = top.add("&Bubblor");
        option.onClick = [&] { /* handler decides; here it does nothing */ };
        Form form;
        form.setMainMenu(menu);
        // The pointer is kept through all the changes below, so the menu has to update this same
        // action and not replace it.
        QAction* action = form.menuBar()->actions().first()->menu()->actions().first();
        option.setChecked(true);
        QVERIFY(action->isChecked());
        // Qt flips the mark of a checkable action when it is triggered. As the handler leaves the
        // option checked, the action must show the mark again afterwards.
        action->trigger();
        QVERIFY(option.checked());
        QVERIFY(action->isChecked());
        option.setEnabled(false);
        QVERIFY(!action->isEnabled());
    }
};

// Widgets need a full QApplication, so this test cannot use the main function without a GUI.
QTEST_MAIN(MenuTest)
#include "menu_test.moc"
