/*
 * Picks the folder and the file name a save dialog starts with, both by one test of whether a
 * folder exists and can be written.
 */
#include "save_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
bool writableFolder(const QString& folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}
} // namespace

QString saveDialogFolder(const QString& programFolder)
{
    if (writableFolder(programFolder))
        return programFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString saveDialogSuggestion(const QString& name)
{
    const QFileInfo file(name);
    // A relative name brings no folder to test, so it passes unchanged.
    if (file.isAbsolute() && !writableFolder(file.absolutePath()))
        return file.fileName();
    return name;
}
