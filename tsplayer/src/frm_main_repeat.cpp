// Repeating a passage: a play from a stamp runs to the next stamp of the
// notes, then after a gap from the same stamp again, until Stopp, another
// stamp, "Markera Tid" or the tick taken away.
#include "frm_main.h"

#include "passages.h"

#include <algorithm>

void TfrmMain::createRepeatEntries()
{
    Tempo1->add(QStringLiteral("-"));
    RepeatPassageItem = &Tempo1->add(QStringLiteral("&Upprepa stycket"));
    PauseToRepeatItem = &Tempo1->add(QStringLiteral("Paus för &eftersägning"));
    RepeatPassageItem->onClick = [this] { RepeatPassageClick(); };
    PauseToRepeatItem->onClick = [this] { PauseToRepeatClick(); };

    RepeatGapTimer.onTimer = [this] {
        RepeatGapTimer.setEnabled(false);
        if (passageStart_ && RepeatPassageItem->checked())
            PlayStampFrom(*passageStart_);
    };
    connect(&MediaPlayer1, &platform::MediaPlayer::completed, this,
            [this](platform::Notify how) { passageCompleted(how); });
}

void TfrmMain::PlayStampFrom(std::int64_t ms)
{
    RepeatGapTimer.setEnabled(false);
    passageStart_ = ms;
    // The end goes in before the play, so that not a buffer passes it.
    applyPassageEnd();
    try {
        PlayFrom(ms, true);
    } catch (...) {
        endRepeat();
        throw;
    }
    // Refused ("utanför inspelninges längd"): nothing plays, nothing repeats.
    if (MediaPlayer1.mode() != platform::PlayerMode::Playing)
        endRepeat();
}

void TfrmMain::applyPassageEnd()
{
    if (!passageStart_ || !RepeatPassageItem->checked() || MediaPlayer1.mode() == platform::PlayerMode::NotOpen) {
        MediaPlayer1.setEnd(std::nullopt);
        return;
    }
    const std::int64_t length = MediaPlayer1.length();
    const std::int64_t end = std::min(PassageEnd(Memo1->text(), *passageStart_).value_or(length), length);
    MediaPlayer1.setEnd(std::int32_t(end));
}

void TfrmMain::endRepeat()
{
    RepeatGapTimer.setEnabled(false);
    passageStart_.reset();
    MediaPlayer1.setEnd(std::nullopt);
}

void TfrmMain::passageCompleted(platform::Notify how)
{
    if (how != platform::Notify::Success || !passageStart_ || !RepeatPassageItem->checked())
        return;
    const std::int64_t end = MediaPlayer1.end().value_or(MediaPlayer1.length());
    // The gap to say it aloud lasts as long as the passage took to hear.
    const std::int64_t heard = std::max<std::int64_t>(0, end - *passageStart_) * 100 / MediaPlayer1.tempo();
    const int gap = PauseToRepeatItem->checked() ? int(std::clamp<std::int64_t>(heard, 1000, 3600000)) : 1000;
    RepeatGapTimer.setInterval(gap);
    RepeatGapTimer.setEnabled(true);
}

void TfrmMain::RepeatPassageClick()
{
    RepeatPassageItem->setChecked(!RepeatPassageItem->checked());
    if (!RepeatPassageItem->checked()) {
        // Playing goes on to the end, as without the tick.
        endRepeat();
        return;
    }
    // Ticked while a play from a stamp is under way: that play is the passage,
    // unless it has passed its end already.
    if (passageStart_ && MediaPlayer1.mode() == platform::PlayerMode::Playing) {
        applyPassageEnd();
        if (MediaPlayer1.end() && MediaPlayer1.position() >= *MediaPlayer1.end())
            endRepeat();
    }
}

void TfrmMain::PauseToRepeatClick() { PauseToRepeatItem->setChecked(!PauseToRepeatItem->checked()); }
