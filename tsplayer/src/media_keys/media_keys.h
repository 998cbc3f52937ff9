#pragma once
// Quorana as a media player on the session bus, so that play/pause keys, the
// desktop's media controls and foot pedals sending media keys drive it.
// Created when the first recording opens: until then the program does not
// even connect to the bus.
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <cstdint>

class TfrmMain;

class MediaKeys : public QObject {
    Q_OBJECT
public:
    explicit MediaKeys(TfrmMain& form);
    ~MediaKeys() override;

    // Offers the player while a recording is open and withdraws it when none
    // is; a new recording gets a new track.
    void recordingLoaded();
    // The bus name held, empty when none (no bus, or no recording open).
    QString serviceName() const { return serviceName_; }

    // What the bus asks for, each through the handlers the buttons use.
    void play();
    void pause();
    void playPause();
    void stop();
    void seek(std::int64_t offsetUs);
    void setPosition(const QString& trackId, std::int64_t positionUs);
    void raise();

    // What the bus reads.
    bool recordingOpen() const;
    QString playbackStatus() const;
    std::int64_t positionUs() const;
    QVariantMap metadata() const;
    QString trackId() const;
    // Tells the bus what changed since it was last told; the window calls it
    // on its once-a-second tick for changes that do not come over the bus
    // (buttons, the end of the recording).
    void announceChanges();

signals:
    void seeked(qlonglong positionUs);

private:
    // Runs `action` on an open recording under the handlers' error guard,
    // then tells the bus what changed.
    template <class F>
    void control(F action);
    // Moves to `ms` of the recording: playing on when it plays, staying
    // paused or stopped otherwise.
    void moveTo(std::int64_t ms);

    TfrmMain& form_;
    bool connected_ = false;
    QString serviceName_;
    int track_ = 0;
    QString lastStatus_;
    QVariantMap lastMetadata_;
};
