#pragma once
#include <QIcon>
#include <functional>

namespace platform {

// Makes the icon every window of the application carries (message boxes
// included) once the first window has painted, and gives it to all windows
// then. Rendering an icon in every size and handing each to the window system
// is not what a user waits for before the window shows; the window system
// takes the icon a moment after the window appears. Call it once, after the
// QApplication is made.
void setWindowIconAfterFirstPaint(std::function<QIcon()> make);

} // namespace platform
