/*
 * Gives each of the game's SVG resources its size and background. Most functions return a
 * ScaledPicture, a callable that yields the image for a given scale, while the icons are returned
 * as QIcon. Each route calls ensureResources before it uses a resource path.
 */
#include "zorvell_pictures.h"
#include <QPixmap>

// The pictures are compiled into this static library; make sure the linker keeps them.
static void ensureResources()
{
    // The static's initializer runs on the first call only, so repeated calls cost next to
    // nothing.
    static const bool once = [] { Q_INIT_RESOURCE(pictures); return true; }();
    (void)once;
}

namespace ZorvellPictures {
namespace {

ScaledPicture svg(const char* name, QSize size, unsigned background = 0x000000)
{
    ensureResources();
    return platform::svgPicture(QStringLiteral(":/zorvell/%1").arg(QLatin1String(name)), size, background);
}

constexpr unsigned navy = 0x000080;
constexpr unsigned panelGrey = 0xC0C0C0;

} // namespace

ScaledPicture goButton() { return svg("gobutton.svg", {79, 24}); }

ScaledPicture onButton() { return svg("onbutton.svg", {79, 24}); }

ScaledPicture redPoint() { return svg("winred.svg", {153, 28}); }

ScaledPicture greenPoint() { return svg("wingr.svg", {153, 28}); }

ScaledPicture tractorLeft() { return svg("tractor.svg", {127, 54}); }

ScaledPicture tractorRight()
{
    // Captures the left picture's callable and flips its result for each scale asked for,
    // horizontally but not vertically.
    return [left = tractorLeft()](qreal scale) { return left(scale).mirrored(true, false); };
}

QIcon windowIcon()
{
    ensureResources();
    return platform::windowIconFromSvg(QStringLiteral(":/zorvell/icon.svg"));
}

ScaledPicture okButton(QSize size) { return svg("okbutton.svg", size, navy); }

ScaledPicture okButtonPressed(QSize size) { return svg("okbutton_pressed.svg", size, navy); }

QIcon keyCap(char key)
{
    ensureResources();
    // The letter is lowered to match the resource name: 'E' leads to keycap_e.svg.
    const QString path = QStringLiteral(":/zorvell/keycap_%1.svg").arg(QChar(key).toLower());
    return QIcon(platform::svgPixmap(path, {28, 28}));
}

ScaledPicture globeFront() { return svg("globe1.svg", {32, 32}, panelGrey); }

ScaledPicture globeBack() { return svg("globe2.svg", {32, 32}, panelGrey); }

ScaledPicture aboutIcon() { return svg("icon.svg", {32, 32}, panelGrey); }

ScaledPicture titlePicture() { return svg("title.svg", {526, 283}); }

} // namespace ZorvellPictures
