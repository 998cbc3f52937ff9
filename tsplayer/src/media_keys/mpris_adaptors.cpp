/*
 * Forwards what the session bus reads and calls to the MediaKeys object each adaptor was given,
 * with no playback state held here. One signal travels the other way, from MediaKeys out to the
 * bus.
 */
#include "mpris_adaptors.h"

#include "media_keys.h"

#include <QCoreApplication>

// MediaKeys is also the QObject parent: QtDBus finds the interface through it, and the adaptor is
// deleted with it.
MprisRootAdaptor::MprisRootAdaptor(MediaKeys* keys) : QDBusAbstractAdaptor(keys), keys_(keys) {}

QString MprisRootAdaptor::identity() const { return QCoreApplication::applicationName(); }

QString MprisRootAdaptor::desktopEntry() const { return QStringLiteral("se.fyrasvenska.Quorana"); }

void MprisRootAdaptor::Raise() { keys_->raise(); }

MprisPlayerAdaptor::MprisPlayerAdaptor(MediaKeys* keys) : QDBusAbstractAdaptor(keys), keys_(keys)
{
    // QtDBus relays an adaptor's signals as signals of its interface, so passing seeked on to
    // Seeked is all that is done here.
    connect(keys, &MediaKeys::seeked, this, &MprisPlayerAdaptor::Seeked);
}

QString MprisPlayerAdaptor::playbackStatus() const { return keys_->playbackStatus(); }

QVariantMap MprisPlayerAdaptor::metadata() const { return keys_->metadata(); }

qlonglong MprisPlayerAdaptor::position() const { return keys_->positionUs(); }

bool MprisPlayerAdaptor::canControlRecording() const { return keys_->recordingOpen(); }

void MprisPlayerAdaptor::Pause() { keys_->pause(); }

void MprisPlayerAdaptor::PlayPause() { keys_->playPause(); }

void MprisPlayerAdaptor::Stop() { keys_->stop(); }

void MprisPlayerAdaptor::Play() { keys_->play(); }

void MprisPlayerAdaptor::Seek(qlonglong offset) { keys_->seek(offset); }

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& trackId, qlonglong position)
{
    keys_->setPosition(trackId.path(), position);
}
