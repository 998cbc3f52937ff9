#include "platform/menu.h"
#include "platform/accessibility.h"
#include "platform/guard.h"
#include "menu_entry_accessible.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>

namespace platform {
namespace {

QString actionText(const MenuItem& item)
{
    if (!item.shortcut())
        return item.caption();
    // Text after a tab is shown as the shortcut; Qt itself never acts on it.
    return item.caption() + QLatin1Char('\t') + QKeySequence(item.shortcut()).toString(QKeySequence::NativeText);
}

// Depth first, an entry ahead of its sub-entries; `path` ends with the entry found.
bool findShortcut(const std::vector<std::unique_ptr<MenuItem>>& items, int key, std::vector<MenuItem*>& path)
{
    for (const auto& item : items) {
        path.push_back(item.get());
        // An entry without a shortcut carries no key, not key 0: keys Qt has
        // no code for arrive as 0.
        if (item->shortcut() != 0 && item->shortcut() == key && item->enabled())
            return true;
        if (findShortcut(item->items(), key, path))
            return true;
        path.pop_back();
    }
    return false;
}

// Escape out of a menu leaves Qt's menu bar holding the keyboard (a letter
// then opens a menu, Down the last one) until a second Escape. The window's
// keys must reach it as soon as the menu is gone, so the bar is let go of
// once no menu is open any more.
void releaseKeyboardAfterMenu(QMenuBar* bar)
{
    QTimer::singleShot(0, bar, [bar] {
        if (QApplication::activePopupWidget() || !bar->hasFocus())
            return; // another menu took over, or the bar holds nothing
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &escape);
    });
}

// F10, as on the desktops, opens the first menu of the bar, unless an entry
// carries the key.
void openFirstMenu(QMenuBar* bar)
{
    for (QAction* action : bar->actions()) {
        if (action->isVisible() && action->isEnabled() && !action->isSeparator()) {
            bar->setActiveAction(action);
            return;
        }
    }
}

// Passes the window's function keys to its menu before any widget sees them.
class ShortcutFilter : public QObject {
public:
    ShortcutFilter(MainMenu& menu, QMenuBar* bar, QWidget* window)
        : QObject(window), menu_(menu), bar_(bar), window_(window)
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != window_)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier))
            return false;
        if (event->type() == QEvent::ShortcutOverride)
            return false; // let the key press come
        if (menu_.shortcut(key->key()))
            return true;
        if (key->key() != Qt::Key_F10 || !bar_->isVisible())
            return false;
        openFirstMenu(bar_);
        return true;
    }

private:
    MainMenu& menu_;
    QMenuBar* bar_;
    QWidget* window_;
};

} // namespace

MenuItem::MenuItem(QString caption, int shortcutKey)
    : caption_(std::move(caption)), shortcut_(shortcutKey)
{
}

MenuItem& MenuItem::add(const QString& caption, int shortcutKey)
{
    items_.push_back(std::make_unique<MenuItem>(caption, shortcutKey));
    return *items_.back();
}

void MenuItem::setCaption(const QString& caption)
{
    caption_ = caption;
    sync();
}

void MenuItem::setChecked(bool on)
{
    checked_ = on;
    sync();
}

void MenuItem::setEnabled(bool on)
{
    enabled_ = on;
    sync();
}

void MenuItem::click()
{
    if (onClick)
        guarded(onClick);
}

void MenuItem::sync()
{
    if (menu_) {
        menu_->setTitle(caption_);
        menu_->setAccessibleName(readableCaption(caption_));
        menu_->setEnabled(enabled_);
        menu_->menuAction()->setEnabled(enabled_);
    }
    if (action_) {
        action_->setText(actionText(*this));
        action_->setCheckable(checked_);
        action_->setChecked(checked_);
        action_->setEnabled(enabled_);
    }
}

MenuItem& MainMenu::add(const QString& caption, int shortcutKey)
{
    items_.push_back(std::make_unique<MenuItem>(caption, shortcutKey));
    return *items_.back();
}

void MainMenu::connectAction(QAction* action, MenuItem& item)
{
    QObject::connect(action, &QAction::triggered, action, [&item] {
        item.sync(); // Qt flips a checkable action on its own; the model decides
        item.click();
    });
}

// Puts `item` into `menu`, or onto `bar` when it is a top entry.
void MainMenu::build(QMenuBar* bar, QMenu* menu, MenuItem& item)
{
    if (item.isSeparator()) {
        menu->addSeparator();
        return;
    }
    if (item.items().empty()) {
        item.action_ = bar ? bar->addAction(item.caption()) : menu->addAction(item.caption());
        MenuEntryAccessible::mark(item.action_);
        connectAction(item.action_, item);
    } else {
        item.menu_ = bar ? bar->addMenu(item.caption()) : menu->addMenu(item.caption());
        MenuEntryAccessible::mark(item.menu_->menuAction());
        QObject::connect(item.menu_, &QMenu::aboutToShow, item.menu_, [&item] { item.click(); });
        if (bar)
            QObject::connect(item.menu_, &QMenu::aboutToHide, bar, [bar] { releaseKeyboardAfterMenu(bar); });
        for (const auto& child : item.items())
            build(nullptr, item.menu_, *child);
    }
    item.sync();
}

void MainMenu::attach(QMenuBar* bar, QWidget* window)
{
    for (const auto& top : items_)
        build(bar, nullptr, *top);
    new ShortcutFilter(*this, bar, window);
}

bool MainMenu::shortcut(int qtKey)
{
    std::vector<MenuItem*> path;
    if (!findShortcut(items_, qtKey, path))
        return false;
    for (MenuItem* item : path)
        item->click();
    return true;
}

} // namespace platform
