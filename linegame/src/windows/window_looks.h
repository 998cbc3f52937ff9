#pragma once
#include "platform/surface.h"

#include <QFont>
#include <QLabel>
#include <QStringList>
#include <functional>

class QTextEdit;

// Fonts and controls the side windows share.
namespace WindowLooks {

// The classic bold screen font, 13 pixels high.
QFont systemFont();
QFont arialBold(int pixels);
// The small bold dialog font.
QFont dialogFont(int pixels);

// A read-only text box that takes neither focus nor selection: silver text
// on black, one line per entry, each `lineHeight` pixels high, never wrapped.
QTextEdit* memo(QWidget* parent, const QRect& place, const QStringList& lines, int lineHeight);

// A panel's edges on its own surface: a lowered bevel outside, a raised one inside.
void panelBevels(platform::Surface& panel);

} // namespace WindowLooks

// A borderless panel with a caption that reports clicks.
class ClickPanel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};
