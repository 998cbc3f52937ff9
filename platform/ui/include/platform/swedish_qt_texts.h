#pragma once

namespace platform {

// Puts Qt's own texts (the file dialogs' labels, their overwrite question,
// the text boxes' context menus) into Swedish: Debian's Qt translations where
// installed, and our own built-in ones for what those leave in English.
// Every program calls it once, after the application object exists.
void installSwedishQtTexts();

} // namespace platform
