/*
 * Supplies the fonts, text box and bevelled edges the side windows are built from, and a label
 * that acts as a button. memo and panelBevels put what they make on the parent or panel they are
 * given. ClickPanel pairs a press with its release and runs onClick through guarded.
 */
#include "window_looks.h"

#include "platform/graphic_controls.h"
#include "platform/guard.h"

#include <QMouseEvent>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

using namespace platform;

namespace WindowLooks {

QFont systemFont()
{
    // A sans narrow enough that the help pages' longest lines fit unwrapped.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(13);
    font.setBold(true);
    return font;
}

QFont arialBold(int pixels)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

QFont dialogFont(int pixels)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

QTextEdit* memo(QWidget* parent, const QRect& place, const QStringList& lines, int lineHeight)
{
    auto* box = new QTextEdit(parent);
    box->setGeometry(place);
    box->setFrameShape(QFrame::NoFrame);
    box->setReadOnly(true);
    box->setTextInteractionFlags(Qt::NoTextInteraction);
    box->setFocusPolicy(Qt::NoFocus);
    box->setLineWrapMode(QTextEdit::NoWrap);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setFont(systemFont());
    QPalette colours = box->palette();
    // The Disabled group matters most: the box is disabled at the end, and would otherwise be
    // drawn in that group's usual greyed colours.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Base, Qt::black);
        colours.setColor(group, QPalette::Text, toQColor(clSilver));
    }
    box->setPalette(colours);
    box->document()->setDocumentMargin(8);

    QTextBlockFormat line;
    line.setLineHeight(lineHeight, QTextBlockFormat::FixedHeight);
    QTextCursor cursor(box->document());
    // A new document already holds one empty block, so the first line only formats it and later
    // lines insert their own. Three entries thus give three blocks, with no blank one at either
    // end.
    cursor.setBlockFormat(line);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            cursor.insertBlock(line);
        cursor.insertText(lines[i]);
    }
    box->moveCursor(QTextCursor::Start);
    box->setEnabled(false);
    return box;
}

void panelBevels(Surface& panel)
{
    const int w = panel.width();
    const int h = panel.height();
    // Each edge is a label without text, one pixel thick and filled with its colour. In a panel
    // 100 pixels wide the outer right edge lies at x = 99 and the inner one at x = 98.
    auto edge = [&](const QRect& r, Color c) { panel.add<Label>(r).setColor(c); };
    // Lowered outside: dark above and left, light below and right.
    edge(QRect(0, 0, w, 1), clGray);
    edge(QRect(0, 0, 1, h), clGray);
    edge(QRect(0, h - 1, w, 1), clWhite);
    edge(QRect(w - 1, 0, 1, h), clWhite);
    // Raised inside: the reverse.
    edge(QRect(1, 1, w - 2, 1), clWhite);
    edge(QRect(1, 1, 1, h - 2), clWhite);
    edge(QRect(1, h - 2, w - 2, 1), clGray);
    edge(QRect(w - 2, 1, 1, h - 2), clGray);
}

} // namespace WindowLooks

void ClickPanel::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
}

void ClickPanel::mouseReleaseEvent(QMouseEvent* event)
{
    // Both press and release must be of the left button, and the release must fall inside the
    // panel; dragging off before letting go cancels the click.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click && onClick)
        guarded(onClick);
}
