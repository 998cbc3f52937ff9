// Playback: the sound file behind the notes, the button bar and the time fields.
#include "frm_main.h"
#include "media_keys.h"

#include "notes_file.h"
#include "time_stamps.h"

#include "platform/dialogs.h"
#include "platform/windows1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <exception>

namespace {
// Clears the busy indicator however the blocking call ended.
struct BusyScope {
    std::function<void()> done;
    ~BusyScope() { done(); }
};

// The same link as another editor or system wrote it: a notes file saved as
// UTF-8 reads here as Windows-1252, so its Swedish letters come out as two
// characters each.
QStringList spellingsOf(const QString& name)
{
    QStringList spellings{name};
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString reread = utf8(platform::toWindows1252(name));
    if (!utf8.hasError() && reread != name)
        spellings << reread;
    return spellings;
}

// The entry named `name`: the exact one when there is one, else one that
// differs only in letter case; empty when none.
QString entryNamed(const QStringList& entries, const QString& name)
{
    if (entries.contains(name))
        return name;
    const auto same = std::find_if(entries.begin(), entries.end(), [&](const QString& entry) {
        return entry.compare(name, Qt::CaseInsensitive) == 0;
    });
    return same == entries.end() ? QString() : *same;
}

// The file `relative` names under `dir`, each step matched by entryNamed()
// and "\" taken as a separator: lessons made on Windows name their sound so.
// Empty when no file matches.
QString findLoosely(QDir dir, const QString& relative)
{
    const QStringList steps = QString(relative).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const bool last = i + 1 == steps.size();
        const QString found = steps[i] == u"." || steps[i] == u".."
            ? steps[i]
            : entryNamed(dir.entryList((last ? QDir::Files : QDir::Dirs) | QDir::Hidden | QDir::System), steps[i]);
        if (found.isEmpty())
            return {};
        if (last)
            return QFileInfo(dir.filePath(found)).isFile() ? dir.filePath(found) : QString();
        if (!dir.cd(found))
            return {};
    }
    return {};
}
} // namespace

void TfrmMain::setBusy(bool busy)
{
    QPalette p = edtPlayTime->palette();
    p.setColor(QPalette::Base, busy ? QColor(Qt::yellow) : palette().color(QPalette::Base));
    edtPlayTime->setPalette(p);
    if (busy) {
        edtPlayTime->setText(QStringLiteral("Vänta..."));
        // Paint the field before the call that blocks.
        QCoreApplication::processEvents();
    } else {
        edtPlayTime->clear();
    }
}

QString TfrmMain::findSoundFile(const QString& name) const
{
    if (QFileInfo(name).isFile())
        return name;
    if (name.isEmpty())
        return {};
    QList<QDir> bases{QDir::current()};
    if (!textFilePath_.isEmpty()) {
        bases << QFileInfo(textFilePath_).absoluteDir();
        const QString besideNotes = bases.last().filePath(name);
        if (!QFileInfo(name).isAbsolute() && QFileInfo(besideNotes).isFile())
            return besideNotes;
    }
    // Last, the program's own folder: a copy of the demo lesson saved
    // elsewhere ("Spara som" offers the documents folder when that one
    // cannot be written) still finds the demo's recording.
    bases << QDir(initialDir_);
    for (const QString& spelling : spellingsOf(name)) {
        const bool absolute = spelling.startsWith(u'/');
        for (const QDir& base : absolute ? QList<QDir>{QDir::root()} : bases)
            if (QString found = findLoosely(base, spelling); !found.isEmpty())
                return found;
    }
    return {};
}

void TfrmMain::LoadSoundFile(const QString& name)
{
    endRepeat();
    const QString file = findSoundFile(name);
    if (file.isEmpty()) {
        platform::showMessage(QStringLiteral("Ljudfil \"%1\" hittas ej!").arg(name));
        return;
    }
    BusyScope idle{[this] { setBusy(false); }};
    try {
        MediaPlayer1.setFileName(file);
        setBusy(true);
        MediaPlayer1.open();
        QPalette p = edtPlayTime->palette();
        p.setColor(QPalette::Base, palette().color(QPalette::Base));
        edtPlayTime->setPalette(p);
        edtTotalTime->setText(SecsToTimeStr(MediaPlayer1.length() / 1000));
        if (!Timer1.enabled())
            Timer1.setEnabled(true);
        replaceLinkLine(name);
    } catch (const std::exception&) {
        platform::showMessage(QStringLiteral("Kan ej ladda ljudfil \"%1\" - fil korrupt?").arg(name));
    }
    waveformRecordingChanged();
    offerMediaKeys();
}

void TfrmMain::offerMediaKeys()
{
    // Nothing touches the bus before the first recording opens.
    if (!mediaKeys_ && MediaPlayer1.mode() == platform::PlayerMode::NotOpen)
        return;
    if (!mediaKeys_)
        mediaKeys_ = std::make_unique<MediaKeys>(*this);
    mediaKeys_->recordingLoaded();
}

void TfrmMain::replaceLinkLine(const QString& name)
{
    const QString text = Memo1->text();
    QTextCursor edit(Memo1->document());
    edit.beginEditBlock();
    edit.movePosition(QTextCursor::Start);
    if (linkedSoundName(text)) {
        // The whole first line with its break; the whole text when it is the
        // only line. Counted in the text, where every line break is one
        // character as in the document, whatever kind of break it is there.
        const qsizetype lineBreak = text.indexOf(u'\n');
        if (lineBreak < 0)
            edit.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        else
            edit.setPosition(int(lineBreak + 1), QTextCursor::KeepAnchor);
        edit.removeSelectedText();
    }
    edit.insertText(LinkMarker + name + QLatin1Char('\n'));
    edit.endEditBlock();
}

void TfrmMain::PlayFrom(std::int64_t ms, bool passage)
{
    if (!passage)
        endRepeat();
    if (ms < 0 || ms > MediaPlayer1.length()) {
        platform::showMessage(QStringLiteral("Angiven tid utanför inspelninges längd!"));
        return;
    }
    BusyScope idle{[this] { setBusy(false); }};
    setBusy(true);
    try {
        MediaPlayer1.setPosition(static_cast<std::int32_t>(ms));
        MediaPlayer1.play();
    } catch (...) {
        platform::showMessage(QStringLiteral("Problem att spela upp ljudet - kontrollera filtyp!"));
        throw;
    }
}

void TfrmMain::Timer1Timer()
{
    // After a failed open there is no position to show; the field keeps what
    // it has (empty, as the failed load left it).
    if (MediaPlayer1.mode() != platform::PlayerMode::NotOpen) {
        edtPlayTime->setText(SecsToTimeStr(MediaPlayer1.position() / 1000));
        if (mediaKeys_)
            mediaKeys_->announceChanges();
    }
    // Stopped, paused or not open, the next ticks would show the same: the
    // program need not wake for them (the constructor's wake-ups end the rest).
    if (MediaPlayer1.mode() != platform::PlayerMode::Playing)
        Timer1.rest();
}

void TfrmMain::cmdSelectPlayFileClick()
{
    const auto file = platform::dialogs().openFile({QStringLiteral("Öppna"),
                                                    QStringLiteral("Wav-filer|*.wav|MP3-filer|*.mp3|Alla filer|*.*"),
                                                    QStringLiteral("wav"), initialDir_, QString()});
    if (!file)
        return;
    QDir::setCurrent(QFileInfo(*file).absolutePath());
    LoadSoundFile(QFileInfo(*file).absoluteFilePath());
}

void TfrmMain::cmdPlayClick() { PlayFrom(MediaPlayer1.position()); }

void TfrmMain::cmdStopClick()
{
    endRepeat();
    MediaPlayer1.stop();
}

void TfrmMain::cmdRepeatLastSecsClick()
{
    PlayStampFrom(std::max<std::int64_t>(0, std::int64_t(MediaPlayer1.position()) - 10000));
}

void TfrmMain::Memo1DblClick()
{
    PlayStampFrom(std::int64_t(TimeStrToSecs(Memo1->selectedText())) * 1000);
}

void TfrmMain::cmdMarkClick()
{
    // In the gap between two plays of a passage nothing plays to pause: the
    // repeat stops there. During a play the pause keeps the passage's end.
    if (RepeatGapTimer.enabled())
        endRepeat();
    MediaPlayer1.pause();
    const QString shown = edtPlayTime->text();
    edtPlayTime->setText(shown + QStringLiteral(" - "));
    edtPlayTime->selectAll();
    edtPlayTime->copy();
    Memo1->paste();
    edtPlayTime->setText(shown);
}
