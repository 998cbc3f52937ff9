#pragma once
#include <QString>

class Gamepads;
namespace platform {
class Form;
}

// Lets two game controllers play in `window`: a pad's press reaches the window
// as the key the keyboard would send, and only while the window is the active
// one, as a key would. SDL's controller support opens after the window's first
// paint, so the window shows as quickly as ever.
Gamepads* steerWithGamepads(platform::Form& window, const QString& deviceFolder = QStringLiteral("/dev/input"));
