#pragma once
// What the test sound server's null sink plays, recorded from its monitor
// while this lives: signed 16-bit stereo at the server's rate. Only under
// with_sound_server.sh.
#include "sound_server.h"

#include <QProcess>
#include <QTest>
#include <vector>

class MonitorRecording {
public:
    MonitorRecording()
    {
        recorder_.start(QStringLiteral("parecord"),
                        {QStringLiteral("--raw"), QStringLiteral("--format=s16le"), QStringLiteral("--channels=2"),
                         QStringLiteral("--rate=%1").arg(soundServerRate()), QStringLiteral("--latency-msec=20"),
                         QStringLiteral("--device=%1.monitor").arg(qEnvironmentVariable("SOUND_SERVER_SINK"))});
        recorder_.waitForStarted();
    }
    ~MonitorRecording() { stop(); }

    // What was heard so far, interleaved.
    const std::vector<qint16>& samples()
    {
        take();
        return samples_;
    }
    // Stops recording; the samples so far, interleaved.
    const std::vector<qint16>& stop()
    {
        if (recorder_.state() != QProcess::NotRunning) {
            take();
            recorder_.terminate();
            recorder_.waitForFinished(30000);
            take();
        }
        return samples_;
    }

private:
    void take()
    {
        recorder_.waitForReadyRead(0);
        const QByteArray bytes = recorder_.readAllStandardOutput();
        pending_ += bytes;
        const qsizetype whole = pending_.size() - pending_.size() % 2;
        const auto* s = reinterpret_cast<const qint16*>(pending_.constData());
        samples_.insert(samples_.end(), s, s + whole / 2);
        pending_.remove(0, whole);
    }

    QProcess recorder_;
    QByteArray pending_;
    std::vector<qint16> samples_;
};
