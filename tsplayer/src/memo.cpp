#include "memo.h"

#include "platform/guard.h"
#include "platform/line_breaks.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>

namespace {
bool isWhite(QChar c) { return c == u' ' || c == u'\t' || platform::isLineBreak(c); }

// The document holds paragraph separators between lines.
QString withLineFeeds(QStringView raw) { return platform::normalizeLineBreaks(raw, u"\n"); }
} // namespace

TMemo::TMemo(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setWordWrapMode(QTextOption::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font;
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(8);
    setFont(font);
    connect(this, &QPlainTextEdit::textChanged, this, platform::handler([this] {
        if (onChange)
            onChange();
    }));
}

QString TMemo::text() const { return withLineFeeds(document()->toRawText()); }

void TMemo::setText(const QString& text, bool notify)
{
    const QSignalBlocker quiet(notify ? nullptr : this);
    setPlainText(withLineFeeds(text));
}

QString TMemo::selectedText() const { return withLineFeeds(textCursor().selectedText()); }

void TMemo::selectRunAt(const QTextCursor& at)
{
    const QTextBlock block = at.block();
    const QString line = block.text();
    int start = at.positionInBlock();
    int end = start;
    while (start > 0 && !isWhite(line[start - 1]))
        --start;
    while (end < line.size() && !isWhite(line[end]))
        ++end;
    QTextCursor run(block);
    run.setPosition(block.position() + start);
    run.setPosition(block.position() + end, QTextCursor::KeepAnchor);
    setTextCursor(run);
}

void TMemo::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QPlainTextEdit::mouseDoubleClickEvent(event);
        return;
    }
    selectRunAt(cursorForPosition(event->position().toPoint()));
    event->accept();
    if (onDblClick)
        platform::guarded(onDblClick);
}

void TMemo::keyPressEvent(QKeyEvent* event)
{
    // Tab types a tab into the notes; Ctrl+Tab and Ctrl+Shift+Tab leave them
    // for the buttons and fields, as in other editors that keep tabs.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        && (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::ControlModifier) {
        const bool forward = event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier);
        // The editor's own override refuses to move while it takes tabs.
        QWidget::focusNextPrevChild(forward);
        event->accept();
        return;
    }
    // Qt makes Shift+Enter a line separator inside the paragraph: a line on
    // screen that the rest of the program would not see as one.
    if (event->matches(QKeySequence::InsertLineSeparator) && !isReadOnly()) {
        QKeyEvent enter(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, event->text(),
                        event->isAutoRepeat(), ushort(event->count()));
        QPlainTextEdit::keyPressEvent(&enter);
        event->setAccepted(enter.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TMemo::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QMimeData plain;
    plain.setText(withLineFeeds(source->text()));
    QPlainTextEdit::insertFromMimeData(&plain);
}
