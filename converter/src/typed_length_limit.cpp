#include "typed_length_limit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

TypedLengthLimit::TypedLengthLimit(QLineEdit* field, int maximum)
    : QObject(field), field_(field), maximum_(maximum)
{
    field_->installEventFilter(this);
    before_ = field_->text();
    // textEdited comes before textChanged, so the cut is in place before any
    // handler of the change reads the field.
    connect(field_, &QLineEdit::textEdited, this, &TypedLengthLimit::cutEdit);
    connect(field_, &QLineEdit::textChanged, this, [this] { before_ = field_->text(); });
}

void TypedLengthLimit::cutEdit(const QString& edited)
{
    if (edited.size() <= maximum_ || edited.size() <= before_.size())
        return;
    // The edit replaced the middle of the old text: find the common ends.
    const qsizetype shorter = std::min(before_.size(), edited.size());
    qsizetype head = 0;
    while (head < shorter && before_[head] == edited[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && before_[before_.size() - 1 - tail] == edited[edited.size() - 1 - tail])
        ++tail;
    const qsizetype removed = before_.size() - head - tail;
    const QString added = edited.mid(head, edited.size() - head - tail);
    const qsizetype room = std::max<qsizetype>(0, maximum_ - (before_.size() - removed));
    // No room at all: the edit is refused and the old text stays whole.
    const QString kept = room > 0 ? before_.left(head) + added.left(room) + before_.right(tail) : before_;
    field_->setText(kept);
    field_->setCursorPosition(room > 0 ? int(head + std::min(room, added.size())) : int(head));
}

bool TypedLengthLimit::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || field_->isReadOnly())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool paste = key->matches(QKeySequence::Paste);
    QString added;
    if (paste)
        added = QGuiApplication::clipboard()->text().split(QLatin1Char('\n')).constFirst();
    else if (!key->text().isEmpty() && key->text().front().isPrint())
        added = key->text();
    else
        return false;

    const qsizetype kept = field_->text().size() - field_->selectedText().size();
    const qsizetype room = std::max<qsizetype>(0, maximum_ - kept);
    if (added.size() <= room)
        return false;
    // Too long: a key is refused, a paste keeps what fits.
    if (paste && room > 0)
        field_->insert(added.left(room));
    return true;
}
