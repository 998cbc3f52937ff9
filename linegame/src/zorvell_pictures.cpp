/*
 * Renders the game's SVG resources into images of set pixel sizes. Pictures with one fixed size
 * are kept in function-local statics: the first call renders, and later calls return a reference
 * to the same image. The OK buttons, whose size the caller chooses, and the icons are made anew on
 * each call.
 */
#include "zorvell_pictures.h"
#include "platform/pictures.h"

#include <QPixmap>

// The pictures are compiled into this static library; make sure the linker keeps them.
static void ensureResources()
{
    static const bool once = [] { Q_INIT_RESOURCE(pictures); return true; }();
    (void)once;
}

namespace ZorvellPictures {
namespace {

// The background is black unless given; the OK buttons pass navy, the globes and the about icon
// the panel grey.
QImage render(const char* name, QSize size, unsigned background = 0x000000)
{
    ensureResources();
    return platform::renderSvg(QStringLiteral(":/zorvell/%1").arg(QLatin1String(name)), size, background);
}

constexpr unsigned navy = 0x000080;
constexpr unsigned panelGrey = 0xC0C0C0;

} // namespace

const QImage& goButton()
{
    static const QImage image = render("gobutton.svg", {79, 24});
    return image;
}

const QImage& onButton()
{
    static const QImage image = render("onbutton.svg", {79, 24});
    return image;
}

const QImage& redPoint()
{
    static const QImage image = render("winred.svg", {153, 28});
    return image;
}

const QImage& greenPoint()
{
    static const QImage image = render("wingr.svg", {153, 28});
    return image;
}

const QImage& tractorLeft()
{
    static const QImage image = render("tractor.svg", {127, 54});
    return image;
}

const QImage& tractorRight()
{
    // tractorLeft renders its own image first if it has not been asked for yet, so the two can be
    // requested in either order.
    static const QImage image = tractorLeft().mirrored(true, false);
    return image;
}

QIcon windowIcon()
{
    ensureResources();
    QIcon icon;
    // Each size is rendered from the SVG itself, so QIcon can pick a close match instead of
    // scaling one bitmap to fit.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(platform::renderSvgTransparent(QStringLiteral(":/zorvell/icon.svg"), {size, size})));
    return icon;
}

QImage okButton(QSize size) { return render("okbutton.svg", size, navy); }

QImage okButtonPressed(QSize size) { return render("okbutton_pressed.svg", size, navy); }

QIcon keyCap(char key)
{
    ensureResources();
    const QString path = QStringLiteral(":/zorvell/keycap_%1.svg").arg(QChar(key).toLower());
    return QIcon(QPixmap::fromImage(platform::renderSvgTransparent(path, {28, 28})));
}

const QImage& globeFront()
{
    static const QImage image = render("globe1.svg", {32, 32}, panelGrey);
    return image;
}

const QImage& globeBack()
{
    static const QImage image = render("globe2.svg", {32, 32}, panelGrey);
    return image;
}

const QImage& aboutIcon()
{
    static const QImage image = render("icon.svg", {32, 32}, panelGrey);
    return image;
}

const QImage& titlePicture()
{
    static const QImage image = render("title.svg", {526, 283});
    return image;
}

} // namespace ZorvellPictures
