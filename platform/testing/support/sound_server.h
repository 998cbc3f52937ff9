#pragma once
// What a program run under with_sound_server.sh learns of its sound server:
// the rate its graph runs at and its daemons' process ids, which the
// server's control script keeps beside itself. Outside such a run, 0.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

inline int soundServerRate()
{
    return qEnvironmentVariableIntValue("SOUND_SERVER_RATE");
}

// The process id of one of its daemons: "pipewire", "wireplumber" or
// "pipewire-pulse".
inline int soundServerPid(const QString& daemon)
{
    const QString control = qEnvironmentVariable("SOUND_SERVER_CONTROL");
    if (control.isEmpty())
        return 0;
    QFile file(QFileInfo(control).dir().filePath(daemon + QStringLiteral(".pid")));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toInt() : 0;
}
