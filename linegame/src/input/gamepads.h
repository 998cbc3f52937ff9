#pragma once
#include "pad_stick.h"

#include <QDeadlineTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

union SDL_Event;
struct _SDL_GameController;

// Two game controllers for the two players: the first connected steers red,
// the second green; a pad keeps its colour while it stays connected, and a
// freed colour goes to a pad still waiting. The d-pad and the left stick
// steer, Start and Back stand for F2 and P. Every press comes out as the key
// the keyboard would give, so the game's own key handling decides.
//
// Idle stays idle: SDL's events are read only while a pad is connected, or
// for a few seconds after the device folder changed (a new device is ready
// a moment after its node appears).
class Gamepads : public QObject {
    Q_OBJECT
public:
    explicit Gamepads(QObject* parent = nullptr, QString deviceFolder = QStringLiteral("/dev/input"));
    ~Gamepads() override;

    // Opens SDL's controller support and takes the pads already there. Where
    // it cannot be opened, nothing happens and the keyboard plays as ever.
    void start();

    bool started() const { return started_; }
    // Pads steering now: 0, 1 or 2.
    int connected() const;
    // Whether SDL's events are being read.
    bool polling() const { return pollTimer_.isActive(); }

    // A pad's press: the Qt key and the text the keyboard gives with it.
    std::function<void(int key, const QString& text)> onKey;

private:
    struct Pad {
        _SDL_GameController* controller = nullptr;
        int id = -1; // SDL's instance id
        PadStick stick;
    };

    void poll();
    void deviceFolderChanged();
    void handle(const SDL_Event& event);
    void take(int deviceIndex);
    void takeWaitingPads();
    void release(int id);
    Pad* padWithId(int id);
    void steer(const Pad& pad, PadDirection direction);
    void press(int key, const QString& text);
    void updatePolling();

    QString deviceFolder_;
    bool started_ = false;
    Pad pads_[2]; // red, green
    QTimer pollTimer_;
    std::unique_ptr<QFileSystemWatcher> watcher_; // only where the folder is
    QDeadlineTimer looking_; // reads events until then after a device change
};
