/*
 * Checks what a screen reader gets from the platform's graphic controls, fields and menus, by
 * reading the accessible tree and logging the events sent. The surface cases build their controls
 * on a shown Surface that init() makes afresh, then compare names, roles, states and actions
 * before and after changes. The menu case works on a Form of its own. Expected name lists are in
 * order, so they check the reading order as well as which controls are offered.
 */
#include "platform/accessibility.h"
#include "platform/form.h"
#include "platform/graphic_controls.h"
#include "platform/menu.h"
#include "platform/surface.h"
#include "support/accessible_tree.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

using namespace platform;
using namespace accessible_tree;

namespace {

// The format matters more than the colour. RGB32 has no alpha channel and ARGB32 has one, and that
// is how the cases tell an opaque picture from one that may be seen through, though both are
// filled with white.
QImage solid(QSize size, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    image.fill(Qt::white);
    return image;
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Surface> surface;

private slots:
    // Qt Test runs this before each test function and each data row, so no control or name carries
    // over from one case to the next. Waiting for exposure matters because the cases depend on
    // what is visible.
    void init()
    {
        surface = std::make_unique<Surface>();
        surface->resize(300, 200);
        surface->show();
        QVERIFY(QTest::qWaitForWindowExposed(surface.get()));
    }
    void cleanup() { surface.reset(); }

    void captionsAreReadWithoutMarksAndPadding_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("read");
        QTest::newRow("padded") << " &Fart " << "Fart";
        QTest::newRow("long padding") << " &Val                   " << "Val";
        QTest::newRow("mark inside") << "Meny&Pop på" << "MenyPop på";
        // Only the doubled mark leaves an ampersand behind. In "Ljud && &musik" the pair becomes
        // one "&" and the single mark before "musik" disappears.
        QTest::newRow("doubled mark") << "Ljud && &musik" << "Ljud & musik";
        QTest::newRow("mark last") << "Slut&" << "Slut";
        QTest::newRow("plain") << "Om..." << "Om...";
    }
    void captionsAreReadWithoutMarksAndPadding()
    {
        QFETCH(QString, caption);
        QFETCH(QString, read);
        QCOMPARE(readableCaption(caption), read);
    }

    // Only what a sighted user sees is offered: shown, named, on the client
    // area and not wholly under an opaque control drawn later; windowed
    // controls come after the graphic ones, hidden ones not at all.
    void surfaceOffersWhatIsSeen()
    {
        // Controls are added in drawing order, and the expected lists follow that order. A control
        // can therefore be covered only by one added after it.
        auto& sun = surface->add<Picture>(QRect(0, 0, 40, 40), solid({40, 40}));
        sun.setAccessibleName("Solen");
        surface->add<Label>(QRect(0, 50, 100, 20)); // a bevel: no caption, no name
        auto& hidden = surface->addHidden<Picture>(QRect(50, 0, 40, 40), solid({40, 40}));
        hidden.setAccessibleName("Gömd");
        // The surface is 300 wide, so a picture starting at x 400 lies wholly outside it. It stays
        // out of both lists below although it is shown and named.
        auto& outside = surface->add<Picture>(QRect(400, 0, 40, 40), solid({40, 40}));
        outside.setAccessibleName("Utanför");
        // This label spans x 110 to 159 and y 10 to 29, wholly inside the later cover at x 100 to
        // 179 and y 0 to 34, so it is left out at first. Its padded caption also checks that the
        // name is trimmed once it shows.
        auto& under = surface->add<Label>(QRect(110, 10, 50, 20), "  Under ");
        auto& behindGlass = surface->add<Label>(QRect(110, 40, 50, 20), "Synlig");
        auto& cover = surface->add<Picture>(QRect(100, 0, 80, 35), solid({80, 35}));
        cover.setAccessibleName("Täcker");
        // The glass encloses the label "Synlig" just as the cover encloses "Under", but its image
        // has an alpha channel, so the label behind it must still be offered.
        auto& glass = surface->add<Picture>(QRect(100, 36, 80, 30), solid({80, 30}, QImage::Format_ARGB32));
        glass.setAccessibleName("Glas");
        auto& cut = surface->add<Picture>(QRect(200, 0, 40, 40), solid({40, 40}));
        cut.setAccessibleName("Kapad");
        // Shown and named, but with no height there is nothing to see. Giving the height back
        // further down must bring it into the list.
        cut.setHeight(0);
        auto* field = new QLineEdit(surface.get());
        field->setAccessibleName("Fält");
        field->show();
        auto* gone = new QPushButton("Dold", surface.get()); // made after the surface was shown: hidden

        QAccessibleInterface* root = of(surface.get());
        QCOMPARE(childNames(root), QStringList({"Solen", "Synlig", "Täcker", "Glas", "Fält"}));
        QVERIFY2(faults(surface.get()).isEmpty(), qPrintable(faults(surface.get()).join('\n')));

        // Each of these four changes undoes one reason for being left out: covered, hidden,
        // without height, or an unshown widget. The same root is read again, so the tree must
        // follow changes made after it was first fetched. The newcomers take their places in
        // drawing order, not at the end.
        under.setLeft(10); // out from under the cover
        hidden.show();
        cut.setHeight(40);
        gone->show();
        QCOMPARE(childNames(root), QStringList({"Solen", "Gömd", "Under", "Synlig", "Täcker", "Glas", "Kapad", "Fält", "Dold"}));
        QVERIFY2(faults(surface.get()).isEmpty(), qPrintable(faults(surface.get()).join('\n')));
        (void)outside;
        (void)behindGlass;
    }

    void rolesStatesAndPlaces()
    {
        surface->add<Label>(QRect(10, 100, 60, 20), "TELEPORT");
        auto& pig = surface->add<Picture>(QRect(10, 10, 40, 40), solid({40, 40}));
        pig.setAccessibleName("Grisen");
        // The empty handler is enough: having onClick is what makes this picture a button with a
        // press action, while the sun without one stays a graphic with no actions.
        pig.onClick = [] {};
        auto& sun = surface->add<Picture>(QRect(60, 10, 40, 40), solid({40, 40}));
        sun.setAccessibleName("Solen");
        sun.setAccessibleDescription("Lyser");

        QAccessibleInterface* signNode = find(surface.get(), "TELEPORT");
        QAccessibleInterface* pigNode = find(surface.get(), "Grisen");
        QAccessibleInterface* sunNode = find(surface.get(), "Solen");
        QVERIFY(signNode && pigNode && sunNode);
        QCOMPARE(signNode->role(), QAccessible::StaticText);
        QCOMPARE(pigNode->role(), QAccessible::Button);
        QCOMPARE(sunNode->role(), QAccessible::Graphic);
        QCOMPARE(sunNode->text(QAccessible::Description), QString("Lyser"));
        QCOMPARE(pigNode->actionInterface()->actionNames(), QStringList({QAccessibleActionInterface::pressAction()}));
        QVERIFY(sunNode->actionInterface()->actionNames().isEmpty());
        QCOMPARE(pigNode->rect(), QRect(surface->mapToGlobal(QPoint(10, 10)), QSize(40, 40)));
        QCOMPARE(pigNode->parent(), of(surface.get()));
        // Accessible positions are in screen coordinates, so the point is mapped first. Surface
        // point (70, 20) falls inside the sun, which spans x 60 to 99 and y 10 to 49.
        QCOMPARE(of(surface.get())->childAt(surface->mapToGlobal(QPoint(70, 20)).x(),
                                            surface->mapToGlobal(QPoint(70, 20)).y()), sunNode);
        QVERIFY(!pigNode->state().invisible);
        pig.hide();
        // The node fetched before hiding is asked again, so its state must be read from the
        // control at the time of asking.
        QVERIFY(pigNode->state().invisible);
    }

    void pressActionClicksAsTheMouseDoes()
    {
        int clicks = 0;
        auto& pig = surface->add<Picture>(QRect(10, 10, 40, 40), solid({40, 40}));
        pig.setAccessibleName("Grisen");
        pig.onClick = [&] { ++clicks; };
        QAccessibleInterface* node = find(surface.get(), "Grisen");
        QVERIFY(node);
        node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The press is given time to arrive through the event loop instead of being expected at
        // once. The second press below relies on that delay: it is requested while the picture
        // shows, but the picture is hidden before events are processed, so the count must stay at
        // 1.
        QTRY_COMPARE_WITH_TIMEOUT(clicks, 1, 10000);
        // A control hidden before the press reaches it takes no click.
        node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        pig.hide();
        QCoreApplication::processEvents();
        QCOMPARE(clicks, 1);
    }

    // A change the user sees is told to a listening screen reader; a hidden
    // control's renaming is read when it is shown.
    void changesAreAnnounced_data()
    {
        using Change = std::function<void(Label&, Picture&)>;
        QTest::addColumn<Change>("change");
        QTest::addColumn<int>("event");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("new caption") << Change([](Label& l, Picture&) { l.setCaption("Du har 3 poäng"); })
                                     << int(QAccessible::NameChanged) << QStringList({"Du har 3 poäng"});
        // The label already has this caption, so setting it again changes nothing and must not be
        // announced.
        QTest::newRow("same caption") << Change([](Label& l, Picture&) { l.setCaption("Du har 0 poäng"); })
                                      << int(QAccessible::NameChanged) << QStringList();
        QTest::newRow("picture shown") << Change([](Label&, Picture& p) { p.show(); })
                                       << int(QAccessible::ObjectShow) << QStringList({"Observera!"});
        QTest::newRow("label hidden") << Change([](Label& l, Picture&) { l.hide(); })
                                      << int(QAccessible::ObjectHide) << QStringList({"Du har 0 poäng"});
        // Showing the picture sends an event as well, but only name changes are compared here.
        // Since the picture is in view when renamed, the new name is announced.
        QTest::newRow("shown renamed") << Change([](Label&, Picture& p) { p.show(); p.setAccessibleName("Hjälten"); })
                                       << int(QAccessible::NameChanged) << QStringList({"Hjälten"});
        QTest::newRow("hidden renamed") << Change([](Label&, Picture& p) { p.setAccessibleName("Hjälten"); })
                                        << int(QAccessible::NameChanged) << QStringList();
        // The name is emptied before the picture is shown, so there is nothing to read out and
        // even its appearance stays silent.
        QTest::newRow("decoration shown") << Change([](Label&, Picture& p) { p.setAccessibleName({}); p.show(); })
                                          << int(QAccessible::ObjectShow) << QStringList();
        QTest::newRow("hidden recaptioned") << Change([](Label& l, Picture&) { l.hide(); l.setCaption("1"); })
                                            << int(QAccessible::NameChanged) << QStringList();
    }
    void changesAreAnnounced()
    {
        using Change = std::function<void(Label&, Picture&)>;
        QFETCH(Change, change);
        QFETCH(int, event);
        QFETCH(QStringList, names);
        auto& label = surface->add<Label>(QRect(10, 10, 100, 20), "Du har 0 poäng");
        auto& bubble = surface->addHidden<Picture>(QRect(10, 40, 40, 40), solid({40, 40}));
        bubble.setAccessibleName("Observera!");
        // Made after the controls are set up, so their own creation and naming cannot be among the
        // events compared.
        EventLog log;
        change(label, bubble);
        QCOMPARE(log.namesOf(QAccessible::Event(event)), names);
    }

    // A control wholly under an opaque one drawn later is out of view: it
    // leaves the view as the cover comes, comes back as it goes, and says
    // nothing while it stays under it.
    void coveringIsAnnounced()
    {
        auto& under = surface->add<Picture>(QRect(20, 20, 20, 20), solid({20, 20}));
        under.setAccessibleName("Endast siffror!");
        auto& beside = surface->add<Picture>(QRect(80, 20, 20, 20), solid({20, 20}));
        beside.setAccessibleName("Solen");
        // Spanning 10 to 59 both ways, the cover encloses the first picture at 20 to 39 but misses
        // the one starting at x 80. That one must never turn up in the logged names, which shows
        // that only covered controls are announced.
        auto& cover = surface->addHidden<Picture>(QRect(10, 10, 50, 50), solid({50, 50}));
        cover.setAccessibleName("Blanktecken!");
        EventLog log;
        cover.show();
        QCOMPARE(log.namesOf(QAccessible::ObjectShow), QStringList({"Blanktecken!"}));
        QCOMPARE(log.namesOf(QAccessible::ObjectHide), QStringList({"Endast siffror!"}));
        log.clear();
        // Hiding, showing and renaming all happen under the cover, so none of it may be announced.
        // The new name is heard only when the cover goes and the picture comes back into view.
        under.hide();
        under.show();
        under.setAccessibleName("Observera!");
        QVERIFY(log.events.empty());
        cover.hide();
        QCOMPARE(log.namesOf(QAccessible::ObjectHide), QStringList({"Blanktecken!"}));
        QCOMPARE(log.namesOf(QAccessible::ObjectShow), QStringList({"Observera!"}));
    }

    void aFieldIsNamedByTheLabelBesideIt()
    {
        auto& unit = surface->add<Label>(QRect(10, 10, 20, 20), "F");
        auto* field = new QLineEdit(surface.get());
        unit.setBuddy(field);
        QCOMPARE(nameOf(field), QString("F"));
        // The field's name must follow its label's caption when that changes later, not keep the
        // text from the moment the two were tied together.
        unit.setCaption("Km");
        QCOMPARE(nameOf(field), QString("Km"));
        auto* other = new QLineEdit(surface.get());
        // The access mark is dropped from the name, but the colon stays.
        nameAfterLabel(*other, "&Tid:");
        QCOMPARE(nameOf(other), QString("Tid:"));
    }

    void menuEntriesAreReadWithoutPadding()
    {
        Form form;
        MainMenu menu;
        int starts = 0;
        auto& game = menu.add(" &Spel ", Qt::Key_F3);
        auto& start = game.add("&START !", Qt::Key_F2);
        start.onClick = [&] { ++starts; };
        // A caption of "-" makes a separator. It still takes a place among the popup's children,
        // with an empty name, so "Ljud på" is child 2 and not child 1.
        game.add("-");
        auto& sound = game.add("&Ljud på");
        sound.setChecked(true);
        menu.add(" &Val                   ").add("&Bubblor");
        menu.add("&Om");
        form.setMainMenu(menu);
        form.setClientSize(200, 100);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        // The bar still shows the padded captions.
        QCOMPARE(form.menuBar()->actions().first()->text(), QString(" &Spel "));
        QAccessibleInterface* bar = of(form.menuBar());
        QCOMPARE(childNames(bar), QStringList({"Spel", "Val", "Om"}));
        QVERIFY2(faults(&form).isEmpty(), qPrintable(faults(&form).join('\n')));

        QAccessibleInterface* gameNode = bar->child(0);
        QCOMPARE(gameNode->role(), QAccessible::MenuItem);
        QVERIFY(gameNode->state().hasPopup);
        // An entry on the bar has its popup as its single child, and the entries are the popup's
        // children. The popup is read with the same trimmed name as the entry that opens it.
        QCOMPARE(gameNode->childCount(), 1);
        QAccessibleInterface* popup = gameNode->child(0);
        QCOMPARE(name(popup), QString("Spel"));
        QCOMPARE(childNames(popup), QStringList({"START !", "", "Ljud på"}));
        QCOMPARE(popup->child(1)->role(), QAccessible::Separator);
        QAccessibleInterface* startNode = popup->child(0);
        QCOMPARE(startNode->text(QAccessible::Accelerator), QKeySequence(Qt::Key_F2).toString(QKeySequence::NativeText));
        QVERIFY(popup->child(2)->state().checked);
        QVERIFY(!startNode->state().checked);

        startNode->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Compared at once, without waiting: a menu entry's press runs its handler before
        // doAction() returns, unlike the press on a picture.
        QCOMPARE(starts, 1);
        start.setEnabled(false);
        // The node fetched earlier must reflect the switch-off, and a disabled entry offers no
        // press action at all.
        QVERIFY(startNode->state().disabled);
        QVERIFY(startNode->actionInterface()->actionNames().isEmpty());
    }
};

// Makes the QApplication that the widgets need before running the cases.
QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
