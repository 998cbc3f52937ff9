/*
 * Draws labels, pictures and shapes that are not widgets but are painted by the Surface holding
 * them. Setters that change the look store the value and ask the surface to repaint the control's
 * rectangle; the surface then has the visible controls meeting it painted, bottom to top. The same
 * paint() serves the logical and the device image, the painter's transform carrying the scale.
 */
#include "platform/graphic_controls.h"
#include "platform/surface.h"
#include "platform/accessibility.h"

#include <QWidget>

#include <QFontMetrics>
#include <QPainter>

#include <cstdlib>

namespace platform {

GraphicControl::GraphicControl(Surface& surface, const QRect& bounds)
    : surface_(surface), bounds_(bounds)
{
}

void GraphicControl::setBounds(const QRect& r)
{
    if (r == bounds_)
        return;
    const QRect old = bounds_;
    bounds_ = r;
    // One repaint of both places clears what the control leaves and draws it where it now lies. A
    // hidden control just stores its bounds.
    if (visible_)
        surface_.repaint(QRegion(old).united(r));
}

void GraphicControl::setVisible(bool v)
{
    if (v == visible_)
        return;
    // Set before the repaint, since the surface skips controls that are not visible; on hiding,
    // that repaint uncovers what lies beneath.
    visible_ = v;
    surface_.repaint(bounds_);
    announce(v ? QAccessible::ObjectShow : QAccessible::ObjectHide);
}

void GraphicControl::changed()
{
    if (visible_)
        surface_.repaint(bounds_);
}

// ---- Label ----

Label::Label(Surface& surface, const QRect& bounds, const QString& caption)
    : GraphicControl(surface, bounds), caption_(caption)
{
}

void Label::setCaption(const QString& text)
{
    if (text == caption_)
        return;
    caption_ = text;
    if (autoSize_)
        fitToText();
    // Still needed after fitToText(): a new caption of the same measured size leaves the bounds
    // alone, and setBounds() then repaints nothing.
    changed();
    if (buddy_)
        buddy_->setAccessibleName(readableCaption(caption_));
    // A name set on the control itself takes the caption's place, so a new caption is then no
    // change of name.
    if (GraphicControl::accessibleName().isEmpty())
        announce(QAccessible::NameChanged);
}

void Label::setBuddy(QWidget* field)
{
    buddy_ = field;
    if (buddy_)
        buddy_->setAccessibleName(readableCaption(caption_));
}

QString Label::accessibleName() const
{
    const QString name = GraphicControl::accessibleName();
    // The caption as drawn, without the blanks that place it.
    return name.isEmpty() ? caption_.trimmed() : name;
}

void Label::setColor(Color c)
{
    if (c == color_)
        return;
    color_ = c;
    changed();
}

void Label::setTransparent(bool t)
{
    transparent_ = t;
    changed();
}

void Label::setFontColor(Color c)
{
    if (c == fontColor_)
        return;
    fontColor_ = c;
    changed();
}

void Label::setFont(const QFont& f)
{
    font_ = f;
    if (autoSize_)
        fitToText();
    changed();
}

void Label::setAlignment(Align a)
{
    align_ = a;
    changed();
}

void Label::setVerticalCenter(bool on)
{
    verticalCenter_ = on;
    changed();
}

void Label::setAutoSize(bool on)
{
    autoSize_ = on;
    if (on)
        fitToText();
}

void Label::fitToText()
{
    const QFontMetrics fm(font_);
    // An empty label is as large as one blank.
    const QString text = caption_.isEmpty() ? QStringLiteral(" ") : caption_;
    setBounds(QRect(left(), top(), fm.horizontalAdvance(text), fm.height()));
}

void Label::paint(QPainter& p) const
{
    if (!transparent_)
        p.fillRect(bounds(), toQColor(color_));
    if (caption_.isEmpty() || height() <= 0)
        return;
    p.save();
    p.setClipRect(bounds(), Qt::IntersectClip);
    p.setFont(font_);
    p.setPen(toQColor(fontColor_));
    int flags = Qt::TextSingleLine;
    flags |= align_ == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
    flags |= verticalCenter_ ? Qt::AlignVCenter : Qt::AlignTop;
    p.drawText(bounds(), flags, caption_);
    p.restore();
}

// ---- Picture ----

Picture::Picture(Surface& surface, const QRect& bounds, const QImage& image, PictureMode mode)
    : GraphicControl(surface, bounds), image_(image), mode_(mode)
{
}

Picture::Picture(Surface& surface, const QRect& bounds, std::function<QImage(qreal)> render, PictureMode mode)
    : GraphicControl(surface, bounds), render_(std::move(render)), mode_(mode)
{
}

// A deferred picture is rendered at scale 1 on the first call and kept, so it costs nothing until
// something asks for it.
const QImage& Picture::image() const
{
    if (render_ && !rendered_) {
        image_ = render_(1);
        rendered_ = true;
    }
    return image_;
}

const QImage& Picture::imageAt(qreal scale) const
{
    if (scale == 1)
        return image();
    if (scale != deviceScale_) {
        if (render_) {
            device_ = render_(scale);
        } else {
            // A 33 by 20 image at 1.5 becomes 50 by 30, 49.5 being rounded up.
            const QSize size(qRound(image_.width() * scale), qRound(image_.height() * scale));
            device_ = image_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        deviceScale_ = scale;
    }
    return device_;
}

void Picture::setImage(const QImage& image)
{
    // With the old renderer left in place, a picture not yet rendered would overwrite the new
    // image at the next image() call, and imageAt() would go on rendering the old one.
    render_ = nullptr;
    image_ = image;
    device_ = QImage();
    deviceScale_ = 0;
    changed();
}

void Picture::setMode(PictureMode mode)
{
    mode_ = mode;
    changed();
}

// True where the picture covers the whole control, so nothing below shows through. A centred
// picture counts as not covering, whatever its size. Asking renders a deferred picture.
bool Picture::opaque() const
{
    // Drawn unscaled from the top-left, or stretched over the control.
    const QImage& picture = image();
    if (picture.isNull() || picture.hasAlphaChannel())
        return false;
    return mode_ == PictureMode::Stretch
        || (mode_ == PictureMode::TopLeft && picture.width() >= width() && picture.height() >= height());
}

void Picture::paint(QPainter& p) const
{
    // The image() call also fills image_ for a deferred picture, and the lines below read image_
    // directly.
    if (width() <= 0 || height() <= 0 || image().isNull())
        return;
    // Where the whole image lies, in surface pixels.
    QRect place(bounds().topLeft(), image_.size());
    // A 40-wide picture in a 100-wide control starts 30 in; a 140-wide one starts 20 before the
    // left edge and the clip trims both sides.
    if (mode_ == PictureMode::Center)
        place.moveTopLeft(QPoint(left() + (width() - image_.width()) / 2, top() + (height() - image_.height()) / 2));
    else if (mode_ == PictureMode::Stretch)
        place = bounds();
    p.save();
    const qreal scale = p.worldTransform().m11();
    if (scale == 1) {
        p.setClipRect(bounds(), Qt::IntersectClip);
        p.drawImage(place, image_);
        p.restore();
        return;
    }
    // At the device resolution: the picture's own rendering, pixel for pixel.
    const QImage& shown = imageAt(scale);
    // From here on the rectangles are already in device pixels; with the transform left on they
    // would be scaled twice.
    p.resetTransform();
    p.setClipRect(deviceRect(bounds(), scale), Qt::IntersectClip);
    const QRect target = deviceRect(place, scale);
    // A pixel more or less is the rounding of the place, not a different size.
    if (std::abs(target.width() - shown.width()) <= 1 && std::abs(target.height() - shown.height()) <= 1) {
        p.drawImage(target.topLeft(), shown);
    } else {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, shown);
    }
    p.restore();
}

// ---- Shape ----

Shape::Shape(Surface& surface, const QRect& bounds)
    : GraphicControl(surface, bounds)
{
}

void Shape::setPen(Color color, int width, bool xorMode)
{
    pen_ = color;
    penWidth_ = width;
    xor_ = xorMode;
    changed();
}

void Shape::setFill(std::optional<Color> fill)
{
    fill_ = fill;
    changed();
}

void Shape::paint(QPainter& p) const
{
    const QRect r = bounds();
    if (r.width() <= 0 || r.height() <= 0)
        return;
    p.save();
    // Filled inside the outline only and before the xor mode is set, so the fill is painted
    // normally while the pen is combined with what is beneath.
    if (fill_)
        p.fillRect(r.adjusted(penWidth_, penWidth_, -penWidth_, -penWidth_), toQColor(*fill_));
    if (xor_)
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QColor pen = toQColor(pen_);
    const int w = std::min({penWidth_, r.width(), r.height()});
    // Four bands that do not overlap, so xor never cancels itself at the corners.
    p.fillRect(QRect(r.left(), r.top(), r.width(), w), pen);
    // QRect's bottom() and right() name the last pixel inside, hence the + 1. A 10 by 10 shape
    // with a pen of 2 gets top and bottom bands of 10 by 2 and sides of 2 by 6.
    p.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), pen);
    p.fillRect(QRect(r.left(), r.top() + w, w, r.height() - 2 * w), pen);
    p.fillRect(QRect(r.right() - w + 1, r.top() + w, w, r.height() - 2 * w), pen);
    p.restore();
}

} // namespace platform
