/*
 * Turns SDL controller events into the key presses that reach the game through onKey. A timer tick
 * or a change in the device folder leads to poll, which empties SDL's queue into handle; that
 * either fills and frees the two places in pads_ or translates a button or stick movement into a
 * key. A pad's place in pads_ picks its row in kSteering, so the index alone decides which player
 * it steers. Nothing is read until start has succeeded, and each poll ends by deciding whether the
 * timer goes on.
 */
#include "gamepads.h"

#include "platform/guard.h"

#include <QFileInfo>
#include <SDL.h>

namespace {

// Fast enough that a turn is not felt late, far below one core's notice.
constexpr int kPollMs = 16;
// How long a change in the device folder is followed by reading SDL's events:
// the new device is handed out only once the system has set it up.
constexpr int kLookAfterChangeMs = 3000;

struct SteeringKeys {
    int left, right, up, down;
    const char* text; // the letters the keys type, in the same order; none for arrows
};

// Red's letters and green's arrows, as on the keyboard.
constexpr SteeringKeys kSteering[2] = {
    {Qt::Key_S, Qt::Key_F, Qt::Key_E, Qt::Key_D, "sfed"},
    {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, ""},
};

// Buttons outside the d-pad give None, which steer drops without a press.
PadDirection dpadDirection(Uint8 button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadDirection::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadDirection::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadDirection::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadDirection::Down;
    default: return PadDirection::None;
    }
}

} // namespace

Gamepads::Gamepads(QObject* parent, QString deviceFolder)
    : QObject(parent), deviceFolder_(std::move(deviceFolder))
{
    // Only the interval is set here; updatePolling starts the timer once there is a reason to
    // read.
    pollTimer_.setInterval(kPollMs);
    connect(&pollTimer_, &QTimer::timeout, this, [this] { platform::guarded([this] { poll(); }); });
}

Gamepads::~Gamepads()
{
    // Without a successful start there is no subsystem reference to give back.
    if (!started_)
        return;
    for (Pad& pad : pads_)
        if (pad.controller)
            SDL_GameControllerClose(pad.controller);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::start()
{
    if (started_)
        return;
    // SDL's event support would otherwise catch SIGINT and SIGTERM and turn
    // them into quit events that nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A failure leaves started_ false, so start can be called again and the destructor does
    // nothing.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) < 0)
        return;
    started_ = true;
    if (!deviceFolder_.isEmpty() && QFileInfo(deviceFolder_).isDir()) {
        watcher_ = std::make_unique<QFileSystemWatcher>(QStringList{deviceFolder_});
        connect(watcher_.get(), &QFileSystemWatcher::directoryChanged, this,
                [this] { platform::guarded([this] { deviceFolderChanged(); }); });
    }
    takeWaitingPads();
    poll();
}

int Gamepads::connected() const
{
    int n = 0;
    for (const Pad& pad : pads_)
        n += pad.controller != nullptr;
    return n;
}

void Gamepads::deviceFolderChanged()
{
    // Each change sets a fresh deadline: changes at 0 and 2000 ms keep the reading going until
    // 5000 ms. The poll that follows also starts the timer.
    looking_ = QDeadlineTimer(kLookAfterChangeMs);
    poll();
}

void Gamepads::poll()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handle(event);
    // Comes after the queue is empty, as the events just handled may have added the first pad or
    // removed the last.
    updatePolling();
}

void Gamepads::updatePolling()
{
    const bool wanted = connected() > 0 || !looking_.hasExpired();
    // Starting a timer that already runs would begin its interval anew, hence the check.
    if (wanted && !pollTimer_.isActive())
        pollTimer_.start();
    else if (!wanted)
        pollTimer_.stop();
}

void Gamepads::handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // Here `which` is a device index, while in the removal, button and axis events it is an
        // instance id.
        take(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        release(event.cdevice.which);
        takeWaitingPads();
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        if (const Pad* pad = padWithId(event.cbutton.which)) {
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_START)
                press(Qt::Key_F2, QString());
            else if (event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK)
                press(Qt::Key_P, QStringLiteral("p"));
            else
                steer(*pad, dpadDirection(event.cbutton.button));
        }
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (Pad* pad = padWithId(event.caxis.which)) {
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                steer(*pad, pad->stick.move(true, event.caxis.value));
            else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                steer(*pad, pad->stick.move(false, event.caxis.value));
        }
        break;
    default:
        break;
    }
}

void Gamepads::take(int deviceIndex)
{
    if (!SDL_IsGameController(deviceIndex))
        return;
    const int id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A pad can turn up both in takeWaitingPads and in an added event; the id keeps it from
    // filling both places.
    if (padWithId(id))
        return;
    for (Pad& pad : pads_) {
        if (pad.controller)
            continue;
        pad.controller = SDL_GameControllerOpen(deviceIndex);
        if (pad.controller) {
            pad.id = id;
            pad.stick = PadStick();
        }
        // Only the first free place is tried; if opening fails, it stays free for a later device.
        return;
    }
}

void Gamepads::takeWaitingPads()
{
    const int devices = SDL_NumJoysticks();
    for (int i = 0; i < devices && connected() < 2; ++i)
        take(i);
}

void Gamepads::release(int id)
{
    Pad* pad = padWithId(id);
    if (!pad)
        return;
    // The handle must be closed before the reset below overwrites it; the reset also clears the id
    // and the stick's state.
    SDL_GameControllerClose(pad->controller);
    *pad = Pad();
}

Gamepads::Pad* Gamepads::padWithId(int id)
{
    // The controller check keeps an empty place, whose id is -1, from matching an id of -1.
    for (Pad& pad : pads_)
        if (pad.controller && pad.id == id)
            return &pad;
    return nullptr;
}

void Gamepads::steer(const Pad& pad, PadDirection direction)
{
    // The index comes from the address, so `pad` must be an element of pads_ and never a copy:
    // &pads_[1] - pads_ is 1, the arrows.
    const SteeringKeys& keys = kSteering[&pad - pads_];
    const QString letters = QString::fromLatin1(keys.text);
    auto letter = [&](int i) { return letters.isEmpty() ? QString() : letters.mid(i, 1); };
    switch (direction) {
    case PadDirection::Left: press(keys.left, letter(0)); break;
    case PadDirection::Right: press(keys.right, letter(1)); break;
    case PadDirection::Up: press(keys.up, letter(2)); break;
    case PadDirection::Down: press(keys.down, letter(3)); break;
    case PadDirection::None: break;
    }
}

void Gamepads::press(int key, const QString& text)
{
    if (onKey)
        onKey(key, text);
}
