#include "memo.h"

#include "platform/guard.h"
#include "platform/line_breaks.h"

#include <QKeyEvent>
#include <cmath>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBlock>

namespace {
bool isWhite(QChar c) { return c == u' ' || c == u'\t' || platform::isLineBreak(c); }

// The document holds paragraph separators between lines.
QString withLineFeeds(QStringView raw) { return platform::normalizeLineBreaks(raw, u"\n"); }

// The first device pixel a widget edge at `at` (device units, from the
// painter's device transform) reaches: the one whose centre it covers.
int firstPixel(qreal at) { return int(std::ceil(at - 0.5)); }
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
    // onChange is looked up at each signal, so it may be assigned after construction or left
    // empty.
    connect(this, &QPlainTextEdit::textChanged, this, platform::handler([this] {
        if (onChange)
            onChange();
    }));
}

// The raw text keeps non-breaking spaces, which toPlainText() would turn into ordinary ones.
QString TMemo::text() const { return withLineFeeds(document()->toRawText()); }

void TMemo::setText(const QString& text, bool notify)
{
    // A blocker given a null pointer blocks nothing, so the signals go out when `notify` is true.
    const QSignalBlocker quiet(notify ? nullptr : this);
    setPlainText(withLineFeeds(text));
}

QString TMemo::selectedText() const { return withLineFeeds(textCursor().selectedText()); }

// Widens from the click to the nearest white space on both sides. In "ab 12:30 cd" a click at 5
// moves start to 3 and end to 8, selecting "12:30". With white space on both sides, or on an empty
// line, the selection is empty.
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

bool TMemo::event(QEvent* event)
{
    const bool handled = QPlainTextEdit::event(event);
    const qreal scale = devicePixelRatioF();
    if (event->type() != QEvent::Paint || scale == 1 || frameWidth() == 0)
        return handled;
    // The style draws the frame in the widget's own pixels, its right and
    // bottom lines one such pixel in from the edge. At a scale of 2 that
    // leaves a strip of device pixels outside them; at 1.5 the bottom line
    // lands under the horizontal scroll bar and the notes look cut off. So
    // the frame is drawn again in device pixels, as the style draws it at
    // scale 1, on the outermost device pixels of the notes.
    QPainter p(this);
    const QTransform toDevice = p.deviceTransform();
    auto devicePixels = [&](const QRect& r) {
        const int x1 = firstPixel(toDevice.dx() + r.left() * scale);
        const int y1 = firstPixel(toDevice.dy() + r.top() * scale);
        return QRect(x1, y1, firstPixel(toDevice.dx() + (r.left() + r.width()) * scale) - x1,
                     firstPixel(toDevice.dy() + (r.top() + r.height()) * scale) - y1);
    };
    const QRect outer = devicePixels(rect());
    const QRegion ring = QRegion(outer).subtracted(QRegion(devicePixels(contentsRect())));
    // Whole device pixels from here on, counted from the window's corner.
    p.setWorldTransform(toDevice.inverted());
    p.setClipRegion(ring);
    p.fillRect(outer, palette().color(QPalette::Window));
    QStyleOptionFrame frame;
    initStyleOption(&frame);
    frame.rect = outer;
    style()->drawControl(QStyle::CE_ShapedFrame, &frame, &p, this);
    return handled;
}

void TMemo::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QPlainTextEdit::mouseDoubleClickEvent(event);
        return;
    }
    // Selected before onDblClick runs, because Memo1DblClick() reads the time from the selection.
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
    // Carries only the converted text, so other formats in the source are dropped.
    QMimeData plain;
    plain.setText(withLineFeeds(source->text()));
    QPlainTextEdit::insertFromMimeData(&plain);
}
