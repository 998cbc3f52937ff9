/*
 * Deletes old temporary files that interrupted saves left beside a file, and counts those actually
 * removed.
 */
#include "platform/save_leftovers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace platform {

int removeSaveLeftovers(const QString& path, std::chrono::seconds olderThan)
{
    const QFileInfo target(path);
    const QDir folder = target.absoluteDir();
    // A save writes "<name>.XXXXXX" (Qt's temporary-file template) and
    // renames it over the file.
    const QRegularExpression ours(QStringLiteral("^%1\\.[A-Za-z0-9]{6}$")
                                      .arg(QRegularExpression::escape(target.fileName())));
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-olderThan.count());
    int removed = 0;
    // The wildcard only narrows the listing; the expression decides. For "game.dat",
    // "game.dat.old-12" passes the first but not the second, for its hyphen.
    const QFileInfoList entries =
        folder.entryInfoList({target.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (!ours.match(entry.fileName()).hasMatch() || entry.isSymLink() || !entry.isFile())
            continue;
        // A recent file may belong to a save still under way, so anything newer than the limit
        // stays.
        if (entry.lastModified().toUTC() > before)
            continue;
        if (QFile::remove(entry.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

} // namespace platform
