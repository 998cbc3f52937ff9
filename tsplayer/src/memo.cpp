#include "memo.h"

#include "platform/guard.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>

namespace {
bool isWhite(QChar c) { return c == u' ' || c == u'\t'; }

// The document holds paragraph separators between lines.
QString withLineFeeds(QString raw)
{
    raw.replace(QChar::ParagraphSeparator, u'\n');
    raw.replace(QChar::LineSeparator, u'\n');
    return raw;
}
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
    setPlainText(text);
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
