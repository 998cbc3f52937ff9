// " &Visa" → "&Vågform": a strip between the button bar and the notes that
// shows the recording, its played position and the notes' stamps. Nothing of
// it runs while it is hidden, and its summary is read only once it is shown.
#include "frm_main.h"

#include "passages.h"
#include "waveform_strip.h"

void TfrmMain::createViewMenu()
{
    ViewMenu = &MainMenu1.add(QStringLiteral(" &Visa"));
    WaveformItem = &ViewMenu->add(QStringLiteral("&Vågform"));
    WaveformItem->onClick = [this] { WaveformClick(); };
}

void TfrmMain::createWaveformStrip()
{
    waveformStrip = new WaveformStrip(summary, &surface());
    waveformStrip->hide();
    waveformStrip->onPlayFrom = [this](std::int32_t ms) { PlayFrom(ms); };
    connect(&summary, &platform::RecordingSummary::grown, waveformStrip, &WaveformStrip::summaryGrown);

    WaveformTimer.onTimer = [this] {
        const bool open = MediaPlayer1.mode() != platform::PlayerMode::NotOpen;
        waveformStrip->setPosition(open ? MediaPlayer1.position() : 0);
        if (MediaPlayer1.mode() != platform::PlayerMode::Playing)
            WaveformTimer.rest();
    };
    connect(&MediaPlayer1, &platform::MediaPlayer::changed, this, [this] {
        if (WaveformTimer.enabled())
            WaveformTimer.wake();
    });
    StampMarksTimer.onTimer = [this] {
        StampMarksTimer.setEnabled(false);
        waveformStrip->setStamps(StampsIn(Memo1->text()));
    };
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
        if (waveformStrip->isVisibleTo(this))
            StampMarksTimer.setEnabled(true);
    });
}

void TfrmMain::WaveformClick()
{
    const bool show = !WaveformItem->checked();
    WaveformItem->setChecked(show);
    waveformStrip->setVisible(show);
    layoutControls();
    WaveformTimer.setEnabled(show);
    StampMarksTimer.setEnabled(false);
    if (!show) {
        // Hidden, it keeps nothing and reads nothing.
        summary.clear();
        return;
    }
    waveformRecordingChanged();
    WaveformTimer.fire();
}

void TfrmMain::waveformRecordingChanged()
{
    if (!waveformStrip->isVisibleTo(this))
        return;
    const bool open = MediaPlayer1.mode() != platform::PlayerMode::NotOpen && !MediaPlayer1.fileName().isEmpty();
    waveformStrip->setLength(open ? MediaPlayer1.length() : 0);
    // The notes that linked it are in: their marks need no wait.
    StampMarksTimer.setEnabled(false);
    waveformStrip->setStamps(StampsIn(Memo1->text()));
    if (open)
        summary.start(MediaPlayer1.fileName());
    else
        summary.clear();
    WaveformTimer.wake();
}
