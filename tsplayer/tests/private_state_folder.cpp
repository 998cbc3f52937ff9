// Linked into every test and benchmark that makes Quorana's main window: the
// process gets a state folder of its own before anything runs, so that no
// recovery copy it leaves is offered to another test or to the user's own
// Quorana, and none of theirs to it.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

namespace {
struct PrivateStateFolder {
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/quorana-state-XXXXXX")};
    PrivateStateFolder()
    {
        if (!dir.isValid())
            qFatal("no private state folder: %s", qPrintable(dir.errorString()));
        qputenv("XDG_STATE_HOME", QFile::encodeName(dir.path()));
    }
};
const PrivateStateFolder privateStateFolder;
} // namespace
