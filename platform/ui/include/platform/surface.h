#pragma once
#include "platform/colors.h"
#include <QImage>
#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class GraphicControl;

// A form's client area: one image the size of the widget, holding what is
// shown. Graphic controls are drawn into it in their drawing order; marks
// (pixels, ellipses) are written straight into it and vanish when their
// region is repainted. Only changed rectangles are sent to the screen.
// Windowed controls are ordinary child widgets and lie above everything drawn.
//
// On a screen with more device pixels than logical ones, a second image at
// the device resolution holds what is shown: graphic controls are drawn into
// it at that resolution (crisp text and pictures), and every mark is copied
// into it as a block of device pixels. Pixel reads keep reading the logical
// image.
class Surface : public QWidget {
    Q_OBJECT
public:
    explicit Surface(QWidget* parent = nullptr);
    ~Surface() override;

    Color color() const { return color_; }
    void setColor(Color c);

    // Creates a graphic control on top of the drawing order so far.
    template <class T, class... Args>
    T& add(Args&&... args)
    {
        auto control = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T& ref = *control;
        controls_.push_back(std::move(control));
        repaint(ref.bounds());
        return ref;
    }
    // The same for a control that starts hidden: nothing is drawn for it (nor
    // a deferred picture rendered) until it is first shown.
    template <class T, class... Args>
    T& addHidden(Args&&... args)
    {
        auto control = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T& ref = *control;
        adoptHidden(std::move(control));
        return ref;
    }

    // The colour shown at (x, y); clInvalid outside the client area.
    Color pixel(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
            return clInvalid;
        return fromQRgb(reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x]);
    }
    void setPixel(int x, int y, Color c);
    // A filled circle or ellipse inside [x1, x2) × [y1, y2) with a 1-pixel outline.
    void ellipse(int x1, int y1, int x2, int y2, Color pen, Color brush);

    // Holds back what a burst of drawing (one movement tick) sends to the
    // screen and sends it as one region when the last batch ends: one paint
    // and one flush for the burst instead of one for each pixel, still only
    // the changed rectangles.
    class UpdateBatch {
    public:
        explicit UpdateBatch(Surface& surface);
        ~UpdateBatch();
        UpdateBatch(const UpdateBatch&) = delete;
        UpdateBatch& operator=(const UpdateBatch&) = delete;

    private:
        Surface& surface_;
    };

    // Repaints the whole client area at once, wiping all marks.
    void refresh();
    // Clears the region to the surface colour and draws every visible graphic
    // control that meets it, bottom to top.
    void repaint(const QRegion& region);

    const QImage& image() const { return image_; }
    // What is shown, at the device resolution (the image itself at 1:1).
    const QImage& deviceImage() const { return screen_.isNull() ? image_ : screen_; }
    // Device pixels per surface pixel.
    qreal deviceFactor() const { return factor_; }

    // For a play field: every pixel is shown as the same whole number of
    // device pixels (the largest that fits the screen's ratio), centred in
    // the window, so a one-pixel line is equally wide all along. Meant for a
    // surface without windowed controls, which would not follow the centring.
    void setWholePixels(bool on);
    // Pixels asked to be sent to the screen so far (for measuring).
    std::uint64_t updatedPixels() const { return updatedPixels_; }
    // The topmost visible graphic control under a point, honouring heights.
    GraphicControl* controlAt(const QPoint& p) const;
    // Every graphic control, bottom to top of the drawing order.
    const std::vector<std::unique_ptr<GraphicControl>>& controls() const { return controls_; }

    // Keyboard of the form: a typed character (OnKeyPress) and a key going
    // down (OnKeyDown, with Windows-style virtual key codes). Guarded.
    std::function<void(QChar)> onKeyPress;
    std::function<void(int virtualKey)> onKeyDown;
    std::function<void()> onResize;

    QSize sizeHint() const override { return image_.size().isEmpty() ? QSize(100, 100) : image_.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Defined where the control class is complete.
    void adoptHidden(std::unique_ptr<GraphicControl> control);
    // Clears `area` and draws the controls into `target`, `factor` device
    // pixels per surface pixel.
    void paintLayer(QImage& target, qreal factor, const QRegion& area) const;
    // Follows a change of the screen's ratio or of the size: redraws the
    // device image and copies every mark into it.
    void syncDeviceImage();
    void rebuildDeviceImage();
    // Asks the screen for a changed rectangle of the surface, at once or when
    // the batch ends.
    void changed(const QRect& r);
    void changed(const QRegion& region);
    void sendHeldBack();
    // Shows a changed region of the widget: straight into the window's backing
    // store and onto the screen where it can, else by a repaint (update()).
    void present(const QRegion& region);
    QRegion presentDirectly(const QRegion& region); // returns what it left to the repaint
    // Copies the marks in a rectangle of the surface into the device image.
    void copyToDevice(const QRect& r);
    // Where a rectangle of the surface is shown, in the widget's coordinates.
    QRect toWidget(const QRect& r) const;
    QRegion toWidget(const QRegion& region) const;
    // The surface pixel shown under a point of the widget.
    QPoint fromWidget(const QPointF& p) const;
    // Top-left of the surface in the widget's device pixels.
    QPoint deviceOffset() const;

    QImage image_;
    QImage screen_; // device resolution; null while the ratio is 1
    qreal ratio_ = 1;  // the widget's device pixel ratio when last looked at
    qreal factor_ = 1; // device pixels per surface pixel
    bool wholePixels_ = false;
    Color color_ = clBlack;
    std::vector<std::unique_ptr<GraphicControl>> controls_;
    GraphicControl* pressed_ = nullptr;
    bool doublePress_ = false; // the second press of a double-click makes no click
    std::uint64_t updatedPixels_ = 0;
    int batches_ = 0;
    // Held back by a batch: trails grow pixel by pixel, so a pixel that
    // continues a row or column of one is merged into it.
    std::vector<QRect> heldBack_;
};

// The device pixels covering a rectangle of surface pixels at `factor`.
// Rectangles that tile the surface give device rectangles that tile the
// device image.
QRect deviceRect(const QRect& r, qreal factor);

// Windows-style virtual key code of a Qt key, 0 when it has none.
int virtualKeyOf(int qtKey);

// The virtual key codes of the arrow keys, as onKeyDown reports them.
namespace VirtualKey {
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
} // namespace VirtualKey

} // namespace platform
