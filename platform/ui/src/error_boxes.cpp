#include "platform/dialogs.h"
#include "platform/guard.h"

// Where there are windows, an error a handler lets through is shown in the
// standard error box. This file is linked into every binary that links the
// ui part (see ../CMakeLists.txt), so no program or test has to ask for it.
namespace {
[[maybe_unused]] const bool errorsInBoxes = (platform::setErrorSink(platform::showError), true);
}
