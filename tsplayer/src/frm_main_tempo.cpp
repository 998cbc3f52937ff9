// Tempo: the recording played slower at the same pitch. Every time shown,
// taken or pasted stays in the recording's own time; the player sees to that.
#include "frm_main.h"

#include "platform/guard.h"

#include <QShortcut>
#include <algorithm>

void TfrmMain::createTempoMenu()
{
    Tempo1 = &MainMenu1.add(QStringLiteral(" &Tempo"));
    for (size_t i = 0; i < TempoPercents.size(); ++i) {
        const int percent = TempoPercents[i];
        TempoItems[i] = &Tempo1->add(QStringLiteral("%1 %").arg(percent));
        TempoItems[i]->onClick = [this, percent] { TempoClick(percent); };
    }
    TempoItems.back()->setChecked(true);
    createRepeatEntries();

    // Ctrl with minus, plus or 0, from the main keys or the keypad; "=" is
    // plus unshifted where plus needs Shift.
    const auto keys = [this](QList<QKeySequence> sequences, std::function<void()> act) {
        auto* shortcut = new QShortcut(this);
        shortcut->setKeys(sequences);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, platform::handler(std::move(act)));
    };
    const int ctrl = Qt::CTRL, pad = Qt::KeypadModifier;
    keys({QKeySequence(ctrl | Qt::Key_Minus), QKeySequence(ctrl | pad | Qt::Key_Minus)},
         [this] { TempoStep(-1); });
    keys({QKeySequence(ctrl | Qt::Key_Plus), QKeySequence(ctrl | pad | Qt::Key_Plus),
          QKeySequence(ctrl | Qt::Key_Equal)},
         [this] { TempoStep(+1); });
    keys({QKeySequence(ctrl | Qt::Key_0), QKeySequence(ctrl | pad | Qt::Key_0)},
         [this] { TempoClick(100); });
}

void TfrmMain::TempoClick(int percent)
{
    MediaPlayer1.setTempo(percent);
    for (size_t i = 0; i < TempoPercents.size(); ++i)
        TempoItems[i]->setChecked(TempoPercents[i] == percent);
}

void TfrmMain::TempoStep(int step)
{
    const auto at = std::find(TempoPercents.begin(), TempoPercents.end(), MediaPlayer1.tempo());
    const auto index = std::clamp<std::ptrdiff_t>(at - TempoPercents.begin() + step, 0,
                                                  std::ptrdiff_t(TempoPercents.size()) - 1);
    TempoClick(TempoPercents[size_t(index)]);
}
