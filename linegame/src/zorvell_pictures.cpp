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

QImage render(const char* name, QSize size)
{
    ensureResources();
    return platform::renderSvg(QStringLiteral(":/zorvell/%1").arg(QLatin1String(name)), size, 0x000000);
}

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
    static const QImage image = tractorLeft().mirrored(true, false);
    return image;
}

QIcon windowIcon()
{
    ensureResources();
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(platform::renderSvgTransparent(QStringLiteral(":/zorvell/icon.svg"), {size, size})));
    return icon;
}

} // namespace ZorvellPictures
