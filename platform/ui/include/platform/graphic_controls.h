#pragma once
#include "platform/colors.h"
#include <QAccessible>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

class QPainter;
class QWidget;

namespace platform {

class Surface;

// A light control drawn into its surface's image, in drawing order. Changing
// one repaints the rectangles it leaves and enters at once.
class GraphicControl {
public:
    virtual ~GraphicControl();
    GraphicControl(const GraphicControl&) = delete;
    GraphicControl& operator=(const GraphicControl&) = delete;

    QRect bounds() const { return bounds_; }
    int left() const { return bounds_.x(); }
    int top() const { return bounds_.y(); }
    int width() const { return bounds_.width(); }
    int height() const { return bounds_.height(); }
    void setBounds(const QRect& r);
    void setLeft(int x) { setBounds(QRect(x, top(), width(), height())); }
    void setTop(int y) { setBounds(QRect(left(), y, width(), height())); }
    void setWidth(int w) { setBounds(QRect(left(), top(), w, height())); }
    void setHeight(int h) { setBounds(QRect(left(), top(), width(), h)); }

    bool visible() const { return visible_; }
    void setVisible(bool v);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }

    // Mouse events (left button), guarded. A click is a press and a release
    // over the same control.
    std::function<void()> onClick;
    std::function<void(int x, int y)> onMouseDown;
    std::function<void(int x, int y)> onMouseUp;
    Qt::CursorShape cursor = Qt::ArrowCursor;

    // Drawn in the surface's coordinates, clipped by the caller.
    virtual void paint(QPainter& p) const = 0;

    // What a screen reader says of the control: a picture what it shows, a
    // label its caption. A control without a name is decoration and is not
    // offered to a screen reader.
    virtual QString accessibleName() const { return accessibleName_; }
    void setAccessibleName(const QString& name);
    QString accessibleDescription() const { return accessibleDescription_; }
    void setAccessibleDescription(const QString& text);
    virtual QAccessible::Role accessibleRole() const;
    // A message (a speech bubble, say): as it comes into view, the control
    // that has the keyboard takes its name as its description until it goes,
    // so a screen reader, which follows that control, says it.
    bool toldToFocus() const { return toldToFocus_; }
    void setToldToFocus(bool on) { toldToFocus_ = on; }
    // True when the control hides all that lies below its bounds.
    virtual bool opaque() const { return false; }
    Surface& surface() const { return surface_; }

protected:
    GraphicControl(Surface& surface, const QRect& bounds);
    // Repaints the control's own rectangle after a change of its looks.
    void changed();
    // Tells a listening screen reader of a change (shown, hidden, renamed).
    void announce(QAccessible::Event event);

    Surface& surface_;

private:
    friend class Surface; // places controls that start hidden without drawing them
    friend class GraphicControlAccessible;

    QRect bounds_;
    bool visible_ = true;
    bool toldToFocus_ = false;
    QString accessibleName_;
    QString accessibleDescription_;
    QAccessible::Id accessibleId_ = 0; // its interface, once a screen reader asked
};

enum class Align { Left, Center };

// A text with an optional solid background.
class Label : public GraphicControl {
public:
    Label(Surface& surface, const QRect& bounds, const QString& caption = {});

    QString caption() const { return caption_; }
    void setCaption(const QString& text);
    Color color() const { return color_; }
    void setColor(Color c);                 // background
    void setTransparent(bool t);
    Color fontColor() const { return fontColor_; }
    void setFontColor(Color c);
    QFont font() const { return font_; }
    void setFont(const QFont& f);
    void setAlignment(Align a);
    void setVerticalCenter(bool on);
    // Sizes the label to its caption now and after every change of text or font.
    void setAutoSize(bool on);
    // The field this label names for a screen reader, as the caption changes.
    void setBuddy(QWidget* field);

    void paint(QPainter& p) const override;
    QString accessibleName() const override;
    QAccessible::Role accessibleRole() const override;
    bool opaque() const override { return !transparent_; }

private:
    void fitToText();

    QString caption_;
    Color color_ = clWhite;
    bool transparent_ = false;
    Color fontColor_ = clBlack;
    QFont font_;
    Align align_ = Align::Left;
    bool verticalCenter_ = false;
    bool autoSize_ = false;
    QPointer<QWidget> buddy_;
};

enum class PictureMode {
    TopLeft, // drawn from the top-left, clipped to the control, never stretched
    Center,  // centred in the control
    Stretch  // scaled to fill the control
};

class Picture : public GraphicControl {
public:
    Picture(Surface& surface, const QRect& bounds, const QImage& image = {},
            PictureMode mode = PictureMode::TopLeft);
    // The image is made by `render` the first time it is drawn or asked for,
    // and kept: a picture that starts hidden costs nothing until first shown.
    // `render(scale)` makes the picture `scale` times its own size: at 1 for
    // the surface's pixels, at the screen's ratio for what is shown, so a
    // picture from a vector source is as sharp as the screen. A picture given
    // as an image is shown smoothly enlarged.
    Picture(Surface& surface, const QRect& bounds, std::function<QImage(qreal scale)> render,
            PictureMode mode = PictureMode::TopLeft);

    // The picture at one pixel per surface pixel.
    const QImage& image() const;
    void setImage(const QImage& image);
    void setMode(PictureMode mode);

    void paint(QPainter& p) const override;
    bool opaque() const override;

private:
    const QImage& imageAt(qreal scale) const;

    mutable QImage image_;
    mutable bool rendered_ = false;
    std::function<QImage(qreal)> render_;
    mutable QImage device_; // at the screen's ratio, made when first shown there
    mutable qreal deviceScale_ = 0;
    PictureMode mode_;
};

// A rectangle outline; the pen lies inside the bounds. In xor mode the pen is
// combined with what lies below; an unfilled shape leaves its interior alone.
class Shape : public GraphicControl {
public:
    Shape(Surface& surface, const QRect& bounds);

    void setPen(Color color, int width, bool xorMode);
    void setFill(std::optional<Color> fill);

    void paint(QPainter& p) const override;

private:
    Color pen_ = clBlack;
    int penWidth_ = 1;
    bool xor_ = false;
    std::optional<Color> fill_;
};

} // namespace platform
