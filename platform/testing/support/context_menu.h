#pragma once
// The context menu a right-click opens in a text box, read as the user sees
// it: each entry's text with its access letter, without the shortcut shown
// beside it, separators left out.
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QStringList>

// Opens the menu at `at` in `box` (a line field, or a text box's visible
// area), reads it and closes it again. Empty when no menu opened.
inline QStringList contextMenuEntries(QWidget* box, QPoint at = QPoint(5, 5))
{
    if (auto* area = qobject_cast<QAbstractScrollArea*>(box))
        box = area->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
    QApplication::sendEvent(box, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return {};
    QStringList entries;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator())
            entries << action->text().section(QLatin1Char('\t'), 0, 0);
    }
    menu->close();
    return entries;
}

// What an editable text box offers, and a read-only one.
inline const QStringList swedishEditMenu{"&Ångra", "&Gör om", "Klipp &ut", "&Kopiera",
                                         "Klistra &in", "Ta bort", "Markera allt"};
inline const QStringList swedishReadOnlyMenu{"&Kopiera", "Markera allt"};
