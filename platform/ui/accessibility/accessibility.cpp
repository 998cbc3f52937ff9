/*
 * Ties the program's own accessible interfaces into Qt and turns captions into names a screen
 * reader can speak. Qt calls the factory once installAccessibility has registered it.
 */
#include "platform/accessibility.h"
#include "graphic_control_accessible.h"
#include "menu_entry_accessible.h"
#include "surface_accessible.h"

#include <QAccessible>
#include <QWidget>

namespace platform {
namespace {

// Qt asks with the object's class name and then those of its base classes, so a null answer just
// lets the search go on.
QAccessibleInterface* accessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(Surface::staticMetaObject.className())) {
        if (auto* surface = qobject_cast<Surface*>(object))
            return new SurfaceAccessible(surface);
    }
    if (className == QLatin1String("QAction") && MenuEntryAccessible::isMenuEntry(object))
        return new MenuEntryAccessible(static_cast<QAction*>(object));
    return nullptr;
}

} // namespace

QString readableCaption(const QString& caption)
{
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // A single '&' is dropped and a doubled one gives one '&': "Save && &Exit" becomes "Save &
        // Exit".
        if (caption[i] == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&'))
                text += caption[++i];
            continue;
        }
        text += caption[i];
    }
    return text.trimmed();
}

void nameAfterLabel(QWidget& field, const QString& caption)
{
    field.setAccessibleName(readableCaption(caption));
}

void installAccessibility()
{
    // The static's initialiser runs once, so repeated calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    (void)installed;
}

} // namespace platform
