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
    // A save writes "<name>.<up to 8 digits>.tmp" (writeWholeFile) and
    // renames it over the file; earlier versions wrote "<name>.XXXXXX" (Qt's
    // temporary-file template), which a killed save may have left too.
    const QRegularExpression ours(QStringLiteral("^%1\\.([A-Za-z0-9]{6}|[0-9]{1,8}\\.tmp)$")
                                      .arg(QRegularExpression::escape(target.fileName())));
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-olderThan.count());
    int removed = 0;
    const QFileInfoList entries =
        folder.entryInfoList({target.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (!ours.match(entry.fileName()).hasMatch() || entry.isSymLink() || !entry.isFile())
            continue;
        if (entry.lastModified().toUTC() > before)
            continue;
        if (QFile::remove(entry.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

} // namespace platform
