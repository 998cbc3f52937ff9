/*
 * Resolves a path against the program's own folder, whatever the working directory is.
 */
#include "platform/data_folder.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {

QString installedDataFolder(const QString& fromProgram)
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') + fromProgram);
}

} // namespace platform
