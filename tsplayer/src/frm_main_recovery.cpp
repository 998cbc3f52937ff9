// The recovery copy of unsaved notes: kept while the text is unsaved, gone
// when it is saved or given up, offered back at the next start when the
// program ended without either.
#include "frm_main.h"

#include "recovery_copies.h"

#include "platform/dialogs.h"

#include <QFileInfo>

namespace {
// A copy follows this long after the last change, so that typing writes
// nothing while it goes on...
constexpr int QuietMs = 3000;
// ...but no later than this after the first change it has not got, so that
// steady typing loses at most these seconds and a write's time.
constexpr int LongestMs = 8000;
} // namespace

void TfrmMain::createRecoveryCopy()
{
    recovery_ = std::make_unique<RecoveryCopies>();
    for (QTimer* timer : {&recoveryQuiet_, &recoveryLongest_}) {
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this] { writeRecoveryCopy(); });
    }
    recoveryQuiet_.setInterval(QuietMs);
    recoveryLongest_.setInterval(LongestMs);
}

void TfrmMain::textChangedSinceCopy()
{
    // Only timers are touched here: a keystroke never waits on the disk.
    recoveryQuiet_.start();
    if (!recoveryLongest_.isActive())
        recoveryLongest_.start();
}

void TfrmMain::writeRecoveryCopy()
{
    recoveryQuiet_.stop();
    recoveryLongest_.stop();
    if (!FModified) {
        recovery_->remove();
        return;
    }
    recovery_->keep({FTextFileName, textFilePath_, notesFormat_, Memo1->text()});
}

void TfrmMain::textSavedOrGivenUp()
{
    recoveryQuiet_.stop();
    recoveryLongest_.stop();
    recovery_->remove();
}

bool TfrmMain::offerRecoveredText()
{
    while (const auto left = recovery_->takeLeft()) {
        const UnsavedNotes& notes = left->notes();
        const QString question = notes.name.isEmpty()
            ? QStringLiteral("Quorana avslutades utan att en namnlös text hade sparats. "
                             "Vill du få tillbaka den osparade texten?")
            : QStringLiteral("Quorana avslutades utan att ändringarna i \"%1\" hade sparats. "
                             "Vill du få tillbaka den osparade texten?")
                  .arg(notes.name);
        const platform::Answer answer = platform::askYesNoOrClose(question);
        // Put away unanswered: the copy stays, unlocked, to be asked about at
        // the next start; so do the others, as no more is asked now.
        if (answer == platform::Answer::Closed)
            return false;
        if (answer == platform::Answer::No) {
            left->discard();
            continue;
        }
        recovery_->adopt(*left);
        restoreText(notes);
        return true;
    }
    return false;
}

bool TfrmMain::isTextFile(const QString& name) const
{
    return !textFilePath_.isEmpty() && QFileInfo(name) == QFileInfo(textFilePath_);
}
