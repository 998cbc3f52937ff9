/*
 * Offers the open recording on the D-Bus session bus as an MPRIS player, so that the desktop's
 * media keys can drive it. The constructor exports the object, but recordingLoaded() takes the bus
 * name only once a recording is open and gives it back when none is. Playback requests go through
 * control() into the form's own playback methods. State flows the other way through
 * announceChanges(), which compares the player with what was last sent and signals the difference.
 * The form calls it from its play timer too, so button presses reach the bus as well.
 */
#include "media_keys.h"

#include "frm_main.h"
#include "mpris_adaptors.h"

#include "platform/guard.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFileInfo>
#include <QUrl>

namespace {
const QString ObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString PlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString ServiceName = QStringLiteral("org.mpris.MediaPlayer2.quorana");

// Whether the session has a bus to offer the player on. Asked before
// connecting: with no address the bus library may start a bus daemon of its
// own (autolaunch), a helper process no media key is worth.
bool sessionBusNamed()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    // With no address set, a socket named "bus" in the runtime folder still counts: a systemd user
    // session listens there.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

QString statusOf(platform::PlayerMode mode)
{
    switch (mode) {
    case platform::PlayerMode::Playing:
        return QStringLiteral("Playing");
    case platform::PlayerMode::Paused:
        return QStringLiteral("Paused");
    default:
        return QStringLiteral("Stopped");
    }
}
} // namespace

MediaKeys::MediaKeys(TfrmMain& form) : QObject(nullptr), form_(form)
{
    if (!sessionBusNamed())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Both adaptors are children of this object and are deleted with it. Registration with default
    // options exports the adaptors, not this class's own methods.
    new MprisRootAdaptor(this);
    new MprisPlayerAdaptor(this);
    connected_ = bus.registerObject(ObjectPath, this);
}

MediaKeys::~MediaKeys()
{
    if (!connected_)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The name goes before the object, so that no client finds the name with nothing behind it.
    if (!serviceName_.isEmpty())
        bus.interface()->unregisterService(serviceName_);
    bus.unregisterObject(ObjectPath);
}

void MediaKeys::recordingLoaded()
{
    if (!connected_)
        return;
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    if (recordingOpen()) {
        // Counted up on each load, even of the same file, so a track id from an earlier load no
        // longer matches in setPosition().
        ++track_;
        // A second Quorana takes a name of its own.
        const QStringList names{ServiceName,
                                ServiceName + QStringLiteral(".instance") + QString::number(QCoreApplication::applicationPid())};
        // A name already held ends the loop at once. Otherwise a taken plain name fails without
        // queueing, and process 4711 goes on to try the one ending in ".instance4711". If both
        // fail, serviceName_ stays empty and the next load tries again.
        for (const QString& name : names) {
            if (!serviceName_.isEmpty())
                break;
            if (bus->registerService(name, QDBusConnectionInterface::DontQueueService,
                                     QDBusConnectionInterface::DontAllowReplacement)
                == QDBusConnectionInterface::ServiceRegistered)
                serviceName_ = name;
        }
    } else {
        if (!serviceName_.isEmpty())
            bus->unregisterService(serviceName_);
        serviceName_.clear();
    }
    announceChanges();
}

bool MediaKeys::recordingOpen() const { return form_.MediaPlayer1.mode() != platform::PlayerMode::NotOpen; }

QString MediaKeys::playbackStatus() const { return statusOf(form_.MediaPlayer1.mode()); }

std::int64_t MediaKeys::positionUs() const
{
    // Widened before multiplying: 40 minutes is 2400000 ms, and its 2400000000 µs would not fit a
    // signed 32-bit integer.
    return recordingOpen() ? std::int64_t(form_.MediaPlayer1.position()) * 1000 : 0;
}

QString MediaKeys::trackId() const
{
    return recordingOpen() ? QStringLiteral("/se/fyrasvenska/Quorana/inspelning/%1").arg(track_)
                           : QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
}

QVariantMap MediaKeys::metadata() const
{
    // MPRIS wants the track id as a D-Bus object path, not as a plain string.
    QVariantMap data{{QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackId()))}};
    if (!recordingOpen())
        return data;
    const QString sound = form_.MediaPlayer1.fileName();
    // The notes name the lesson; a recording opened without notes goes by
    // its own name.
    const QString title = QFileInfo(form_.FTextFileName.isEmpty() ? sound : form_.FTextFileName).fileName();
    data.insert(QStringLiteral("xesam:title"), title);
    data.insert(QStringLiteral("mpris:length"), qlonglong(form_.MediaPlayer1.length()) * 1000);
    data.insert(QStringLiteral("xesam:url"), QUrl::fromLocalFile(QFileInfo(sound).absoluteFilePath()).toString());
    return data;
}

template <class F>
void MediaKeys::control(F action)
{
    // A key pressed with no recording open does nothing: no error box.
    if (recordingOpen())
        platform::guarded(action);
    // Tells clients at once instead of at the next timer tick; sends nothing if nothing changed.
    announceChanges();
}

void MediaKeys::play()
{
    control([this] {
        // Already playing, cmdPlayClick() would restart from the current position and end a
        // passage repeat.
        if (form_.MediaPlayer1.mode() != platform::PlayerMode::Playing)
            form_.cmdPlayClick();
    });
}

void MediaKeys::pause()
{
    // The pause of "Markera Tid", without its paste.
    control([this] {
        if (form_.MediaPlayer1.mode() == platform::PlayerMode::Playing)
            form_.MediaPlayer1.pause();
    });
}

void MediaKeys::playPause()
{
    control([this] {
        if (form_.MediaPlayer1.mode() == platform::PlayerMode::Playing)
            form_.MediaPlayer1.pause();
        else
            form_.cmdPlayClick();
    });
}

void MediaKeys::stop()
{
    control([this] { form_.cmdStopClick(); });
}

void MediaKeys::moveTo(std::int64_t ms)
{
    // PlayFrom() ends a passage repeat and keeps playing; in other modes only the position moves,
    // so a paused recording stays paused. Callers check the range first.
    if (form_.MediaPlayer1.mode() == platform::PlayerMode::Playing)
        form_.PlayFrom(ms);
    else
        form_.MediaPlayer1.setPosition(static_cast<std::int32_t>(ms));
    // PropertiesChanged does not carry the position, so clients learn of a jump from this signal.
    emit seeked(qlonglong(form_.MediaPlayer1.position()) * 1000);
}

void MediaKeys::seek(std::int64_t offsetUs)
{
    control([this, offsetUs] {
        // Clamped at the start: from 5000 ms, an offset of -10000000 µs gives -5000, hence 0.
        const std::int64_t target = std::max<std::int64_t>(0, form_.MediaPlayer1.position() + offsetUs / 1000);
        // Past the end there is no next track to go to: playback stops.
        if (target > form_.MediaPlayer1.length())
            form_.cmdStopClick();
        else
            moveTo(target);
    });
}

void MediaKeys::setPosition(const QString& track, std::int64_t positionUs)
{
    // Out of range is ignored here, not clamped as in seek().
    control([this, track, positionUs] {
        // A request meant for a recording that is no longer open is stale.
        if (track != trackId() || positionUs < 0 || positionUs / 1000 > form_.MediaPlayer1.length())
            return;
        moveTo(positionUs / 1000);
    });
}

void MediaKeys::raise()
{
    // Out of the task bar, keeping a maximised window maximised.
    form_.setWindowState(form_.windowState() & ~Qt::WindowMinimized);
    form_.show();
    form_.raise();
    form_.activateWindow();
}

void MediaKeys::announceChanges()
{
    if (!connected_)
        return;
    QVariantMap changed;
    const QString status = playbackStatus();
    if (status != lastStatus_)
        changed.insert(QStringLiteral("PlaybackStatus"), status);
    const QVariantMap data = metadata();
    if (data != lastMetadata_) {
        // The Can... flags go along with the metadata because opening or closing a recording
        // always changes the track id.
        changed.insert(QStringLiteral("Metadata"), data);
        for (const char* can : {"CanPlay", "CanPause", "CanSeek"})
            changed.insert(QLatin1String(can), recordingOpen());
    }
    lastStatus_ = status;
    lastMetadata_ = data;
    if (changed.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(ObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The empty list is the invalidated properties: every change is sent with its value.
    signal << PlayerInterface << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}
