#pragma once
// The threads of this process's open output devices ("SDLAudioP2" and the
// like): one while the output is open, none once it has closed. Not the
// PipeWire driver's "SDLAudioHotplug", which sleeps while the audio
// subsystem is up.
#include <QDir>
#include <QFile>
#include <QStringList>

// Their thread ids: a device opened again has a new thread.
inline QStringList audioThreadIds()
{
    QStringList ids;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + "/comm"));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("SDLAudioP"))
            ids << task;
    }
    return ids;
}

inline int audioThreads()
{
    return int(audioThreadIds().size());
}
