#include "platform/line_edit_filter.h"

#include "platform/line_breaks.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace platform {

LineEditFilter::LineEditFilter(QLineEdit* field, int maximum)
    : QObject(field), field_(field), maximum_(maximum)
{
    field_->installEventFilter(this);
    before_ = field_->text();
    // textEdited comes before textChanged, so the cut is in place before any
    // handler of the change reads the field.
    connect(field_, &QLineEdit::textEdited, this, &LineEditFilter::cutEdit);
    connect(field_, &QLineEdit::textChanged, this, [this] { before_ = field_->text(); });
}

void LineEditFilter::cutEdit(const QString& edited)
{
    // The edit replaced the middle of the old text: find the common ends.
    const qsizetype shorter = std::min(before_.size(), edited.size());
    qsizetype head = 0;
    while (head < shorter && before_[head] == edited[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && before_[before_.size() - 1 - tail] == edited[edited.size() - 1 - tail])
        ++tail;
    const QString added = edited.mid(head, edited.size() - head - tail);
    const QStringView line = firstLine(added);
    const bool tooLong = edited.size() > maximum_ && edited.size() > before_.size();
    if (!tooLong && line.size() == added.size())
        return;
    const qsizetype removed = before_.size() - head - tail;
    const qsizetype room = tooLong ? std::max<qsizetype>(0, maximum_ - (before_.size() - removed)) : line.size();
    // No room at all: the edit is refused and the old text stays whole.
    const bool refused = tooLong && room == 0;
    const QString kept = refused ? before_ : before_.left(head) + line.left(room).toString() + before_.right(tail);
    field_->setText(kept);
    field_->setCursorPosition(refused ? int(head) : int(head + std::min(room, line.size())));
}

bool LineEditFilter::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || field_->isReadOnly())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool paste = key->matches(QKeySequence::Paste);
    QString clipboard;
    QString added;
    if (paste) {
        clipboard = QGuiApplication::clipboard()->text();
        added = firstLine(clipboard).toString();
    } else if (!key->text().isEmpty() && key->text().front().isPrint()) {
        added = key->text();
    } else {
        return false;
    }

    const qsizetype kept = field_->text().size() - field_->selectedText().size();
    const qsizetype room = std::max<qsizetype>(0, qsizetype(maximum_) - kept);
    if (added.size() <= room && (!paste || added.size() == clipboard.size()))
        return false;
    // Too long or more than one line: a key is refused, a paste keeps what fits.
    if (paste && room > 0)
        field_->insert(added.left(room));
    return true;
}

} // namespace platform
