#include "typed_length_limit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

TypedLengthLimit::TypedLengthLimit(QLineEdit* field, int maximum)
    : QObject(field), field_(field), maximum_(maximum)
{
    field_->installEventFilter(this);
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
