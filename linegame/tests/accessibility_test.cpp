#include "zorvell_fixture.h"

#include "support/accessible_tree.h"

#include <QAction>
#include <QMenuBar>
#include <QSlider>

using namespace accessible_tree;

namespace {

// No bubbles or tractors: the arena holds only what the test puts there.
const QByteArray plainIni = "[Options]\r\nStuff=0\r\nAsphalt=0\r\n[Settings]\r\nFirsttime=0\r\n";

// The named things on the arena, in drawing order, as "name (description)".
QStringList arenaNames(ZorvellFixture& f)
{
    QStringList list;
    QAccessibleInterface* arena = of(&f.arena());
    for (int i = 0; i < arena->childCount(); ++i) {
        QAccessibleInterface* node = arena->child(i);
        const QString description = node->text(QAccessible::Description);
        list << (description.isEmpty() ? name(node) : name(node) + " (" + description + ")");
    }
    return list;
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    // GO, the scores and the signs as a screen reader finds them through a
    // match: pressed by name, a point, a pause.
    void aMatchReadAsAScreenReaderDoes()
    {
        ZorvellFixture f(plainIni);
        f.form->Teleport1->setChecked(false);
        f.form->slide->hide();
        QCOMPARE(name(of(&f.arena())), QString("Spelplan"));
        QCOMPARE(arenaNames(f), QStringList({"0 (Röd spelare)", "0 (Grön spelare)", "GO"}));
        QVERIFY2(faults(f.form.get()).isEmpty(), qPrintable(faults(f.form.get()).join('\n')));

        QAccessibleInterface* go = find(f.form.get(), "GO", QAccessible::Button);
        QVERIFY(go);
        go->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY_WITH_TIMEOUT(f.form->Timer1.enabled(), 10000);
        QCOMPARE(arenaNames(f), QStringList({"0 (Röd spelare)", "0 (Grön spelare)", "ON"}));
        QCOMPARE(find(f.form.get(), "ON")->role(), QAccessible::Button);

        EventLog log;
        f.form->crash(2); // green ran into something: red scores
        QCOMPARE(log.namesOf(QAccessible::NameChanged), QStringList({"1"}));
        QCOMPARE(log.namesOf(QAccessible::ObjectShow), QStringList({"GO", "+1 Point"}));
        QCOMPARE(arenaNames(f), QStringList({"1 (Röd spelare)", "0 (Grön spelare)", "GO", "+1 Point (Röd spelare)"}));

        f.form->Start1Click();
        QTest::keyClick(&f.arena(), Qt::Key_P);
        QVERIFY(GameState::paused);
        // The window is read by its caption, which Qt announces itself.
        QCOMPARE(name(of(f.form.get())), TForm1::pauseCaption());
    }

    void theTeleportSignAndThePauseAreRead()
    {
        ZorvellFixture f(plainIni);
        f.form->Teleport1->setChecked(true);
        f.form->slide->show();
        QVERIFY(find(f.form.get(), "TELEPORT", QAccessible::StaticText));
        GameState::running = true;
        EventLog log;
        QTest::keyClick(&f.arena(), Qt::Key_P);
        QVERIFY(log.namesOf(QAccessible::NameChanged).contains("P A U S E !"));
        QVERIFY(find(f.form.get(), "P A U S E !", QAccessible::StaticText));
    }

    // Each side window's OK picture is a button a screen reader can press.
    void theSideWindowsCloseByTheirOkButton_data()
    {
        QTest::addColumn<int>("window");
        QTest::newRow("help") << 0;
        QTest::newRow("about") << 1;
        QTest::newRow("custom speed") << 2;
    }
    void theSideWindowsCloseByTheirOkButton()
    {
        QFETCH(int, window);
        ZorvellFixture f(plainIni);
        THelpme help(f.form.get());
        TAboutme about(f.form.get());
        Tspeedin custom(f.form.get());
        QWidget* shown = std::array<QWidget*, 3>{&help, &about, &custom}[window];
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        QAccessibleInterface* ok = find(shown, "OK", QAccessible::Button);
        QVERIFY(ok);
        ok->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY_WITH_TIMEOUT(!shown->isVisible(), 10000);
    }

    // The help window's key caps are buttons named by their letters, with
    // what each key does as the description, and pressed by name.
    void theHelpWindowsKeyCapsAreNamedByTheirLetters()
    {
        ZorvellFixture f(plainIni);
        THelpme help(f.form.get());
        help.show();
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        const QList<QPair<QString, QString>> caps{
            {"E", "upp"}, {"S", "<--  vänster"}, {"D", "ner"}, {"F", "höger  -->"}};
        for (const auto& [letter, hint] : caps) {
            QAccessibleInterface* cap = find(&help, letter, QAccessible::Button);
            QVERIFY2(cap, qPrintable(letter));
            QCOMPARE(cap->text(QAccessible::Description), hint);
        }
        find(&help, "S", QAccessible::Button)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(help.Panel1->text(), QString("'S'=VÄNSTER"));
    }

    void theSpeedSliderIsNamedByTheTextAboveIt()
    {
        ZorvellFixture f(plainIni);
        Tspeedin custom(f.form.get());
        custom.show();
        QCOMPARE(nameOf(custom.SpinEdit1), Tspeedin::scale);
        custom.SpinEdit1->setValue(20);
        QCOMPARE(nameOf(custom.SpinEdit1), Tspeedin::comment(20).trimmed());
    }

    // The menus are read without the blanks that space them on the bar,
    // which still shows them.
    void theMenusAreReadWithoutPadding()
    {
        ZorvellFixture f(plainIni);
        QCOMPARE(f.form->menuBar()->actions().at(2)->text(), QString(" &Val                   "));
        QAccessibleInterface* bar = of(f.form->menuBar());
        QCOMPARE(childNames(bar), QStringList({"Spel", "Fart", "Val", "Om", "Hjälp"}));
        QCOMPARE(childNames(bar->child(0)->child(0)),
                 QStringList({"START !", "Nollställ", "", "Ljud på", "Musik på <GM>", "MenyPop på", "", "Avsluta"}));
        // The own speed's entry shows the speed after its caption.
        const QStringList speeds = childNames(bar->child(1)->child(0));
        QCOMPARE(speeds.mid(0, 4), QStringList({"Snigel", "Bil", "Warp", ""}));
        QVERIFY2(speeds.value(4).startsWith("Egen...") && !speeds.value(4).endsWith(' '), qPrintable(speeds.value(4)));
        QCOMPARE(childNames(bar->child(2)->child(0)),
                 QStringList({"Bubblor", "Teleport", "Traktor", "", "Två spelare utan dator", "Mot datorn: lätt",
                              "Mot datorn: lagom", "Mot datorn: svår"}));
        QCOMPARE(childNames(bar->child(4)->child(0)), QStringList({"Hjälp...", "", "Om..."}));
        QCOMPARE(bar->child(0)->child(0)->child(0)->text(QAccessible::Accelerator),
                 QKeySequence(Qt::Key_F2).toString(QKeySequence::NativeText));
        QVERIFY2(faults(f.form.get()).isEmpty(), qPrintable(faults(f.form.get()).join('\n')));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
