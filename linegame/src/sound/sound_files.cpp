/*
 * Turns a bare sound name into a full path by trying a fixed series of folders, and unpacks the
 * file names given by the build.
 */
#include "sound_files.h"

#include "platform/data_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace SoundFiles {
namespace {

QStringList dataFolders()
{
    const QString programDir = QCoreApplication::applicationDirPath();
    return {QDir::currentPath(), programDir + QStringLiteral("/data"),
            platform::installedDataFolder(QStringLiteral(ZORVELL_DATA_FROM_BIN))};
}

// The first folder with a regular file of that name wins; an empty string means none has it.
QString find(const QString& name)
{
    for (const QString& folder : dataFolders()) {
        const QFileInfo file(QDir(folder).filePath(name));
        if (file.isFile())
            return file.absoluteFilePath();
    }
    return {};
}

} // namespace

QString path(const QString& name)
{
    const QString found = find(name);
    return found.isEmpty() ? name : found;
}

bool exists(const QString& name) { return !find(name).isEmpty(); }

const QStringList& waveFiles()
{
    // Split at each blank, so a file name cannot contain one, and a doubled blank would add an
    // empty name that exists() reports missing.
    static const QStringList names = QStringLiteral(ZORVELL_WAVE_FILES).split(QLatin1Char(' '));
    return names;
}

const QString midiFile = QStringLiteral(ZORVELL_MIDI_FILE);

} // namespace SoundFiles
