#pragma once
#include <QString>
#include <functional>

class QAccessibleEvent;
class QWidget;

namespace platform {

// A caption as a screen reader should say it: without the "&" that marks the
// access letter ("&&" stays one "&") and without the blanks that pad it.
QString readableCaption(const QString& caption);

// Names a field after the caption of the label beside it.
void nameAfterLabel(QWidget& field, const QString& caption);

// Makes the drawing surfaces and the menu entries readable by a screen
// reader. Called by the first surface made; more calls change nothing.
void installAccessibility();

// Sees every change the graphic controls tell a screen reader, as it is
// sent; null for none. Qt passes such changes on only while a screen reader
// listens, and sends nothing at all while none does and no listener is set.
void setAnnouncementListener(std::function<void(QAccessibleEvent&)> listener);

} // namespace platform
