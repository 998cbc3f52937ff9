#pragma once
#include <QKeySequence>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace platform {

// One entry of a main menu. The model is the authority for check marks and
// enabled state; the Qt actions only mirror it.
class MenuItem {
public:
    MenuItem(QString caption, int shortcutKey = 0);
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    // Adds a sub-entry; "-" makes a separator line.
    MenuItem& add(const QString& caption, int shortcutKey = 0);

    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption);
    bool checked() const { return checked_; }
    void setChecked(bool on);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    int shortcut() const { return shortcut_; }
    const std::vector<std::unique_ptr<MenuItem>>& items() const { return items_; }
    bool isSeparator() const { return caption_ == QLatin1String("-"); }

    // A top entry with sub-entries runs this when its menu opens; any other
    // entry when it is chosen. Runs guarded.
    std::function<void()> onClick;

    // Runs the handler as the menu would (guarded).
    void click();

private:
    friend class MainMenu;
    void sync();

    QString caption_;
    int shortcut_;
    bool checked_ = false;
    bool enabled_ = true;
    std::vector<std::unique_ptr<MenuItem>> items_;
    QAction* action_ = nullptr;
    QMenu* menu_ = nullptr;
};

// A window's main menu, shown in a Qt menu bar. Shortcut keys (plain function
// keys) are resolved here: the first entry carrying the key, searched depth
// first with an entry ahead of its sub-entries, runs after the handlers of
// every entry above it, top first. F10, where no entry carries it, opens the
// first menu of the bar, as on the desktops.
class MainMenu {
public:
    MenuItem& add(const QString& caption, int shortcutKey = 0);
    const std::vector<std::unique_ptr<MenuItem>>& items() const { return items_; }

    // Builds the Qt menus into `bar` and takes the shortcut keys of `window`.
    void attach(QMenuBar* bar, QWidget* window);

    // Runs a shortcut key; false when no entry carries it.
    bool shortcut(int qtKey);

private:
    static void build(QMenuBar* bar, QMenu* menu, MenuItem& item);
    static void connectAction(QAction* action, MenuItem& item);

    std::vector<std::unique_ptr<MenuItem>> items_;
};

} // namespace platform
