#pragma once

namespace platform {

// Puts Qt's own texts (the file dialogs' labels, their overwrite question,
// the text controls' context menus) into Swedish from Debian's Qt
// translations. Without them installed, Qt's English stays. Call once, after
// the application object exists.
void installSwedishQtTexts();

} // namespace platform
