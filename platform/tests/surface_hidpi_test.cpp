// The surface on a screen with more device pixels than logical ones. Run by
// CTest once for each scale in QT_SCALE_FACTOR (a whole and a fractional one).
#include "platform/graphic_controls.h"
#include "platform/surface.h"

#include <QApplication>
#include <QTest>

#include <cmath>
#include <map>

using namespace platform;

namespace {

// What the window shows, in device pixels.
QImage shown(Surface& s)
{
    return s.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The logical image blown up pixel by pixel to the device size: what a 1×
// surface looks like on this screen.
QImage blownUp(const Surface& s, QSize device)
{
    return s.image().scaled(device, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

int differing(const QImage& a, const QImage& b, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// Lengths of the runs of `colour` along row y of the image.
std::map<int, int> runLengths(const QImage& img, int y, QRgb colour)
{
    std::map<int, int> lengths; // length -> how often
    int run = 0;
    for (int x = 0; x <= img.width(); ++x) {
        if (x < img.width() && img.pixel(x, y) == colour) {
            ++run;
        } else if (run) {
            ++lengths[run];
            run = 0;
        }
    }
    return lengths;
}

// One device pixel per cell, whatever the scale: shows whether a picture was
// drawn from its own rendering at the device size or from a blown-up 1× one.
QImage checkerAt(QSize logical, qreal scale)
{
    QImage img(qRound(logical.width() * scale), qRound(logical.height() * scale), QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, (x + y) % 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return img;
}

} // namespace

class SurfaceHidpiTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Surface> surface;
    qreal ratio = 1;

private slots:
    void initTestCase()
    {
        ratio = qApp->devicePixelRatio();
        if (ratio <= 1)
            QSKIP("needs QT_SCALE_FACTOR above 1");
    }

    void init()
    {
        surface = std::make_unique<Surface>();
        surface->resize(201, 101);
        surface->setColor(clBlack);
        surface->show();
        QVERIFY(QTest::qWaitForWindowExposed(surface.get()));
    }

    // Text, shapes and pictures are drawn at the device resolution, while the
    // surface image keeps one pixel per logical pixel for the rules to read.
    void graphicControlsAreDrawnAtDeviceResolution()
    {
        auto& label = surface->add<Label>(QRect(10, 10, 120, 30), QStringLiteral("Skarp text"));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(17);
        label.setFont(font);
        label.setColor(clYellow);
        auto& ring = surface->add<Shape>(QRect(141, 11, 21, 21));
        ring.setPen(clWhite, 1, false);
        auto& picture = surface->add<Picture>(QRect(11, 61, 31, 21),
                                              [](qreal scale) { return checkerAt({31, 21}, scale); });

        QCOMPARE(surface->image().size(), QSize(201, 101));
        QCOMPARE(surface->pixel(10, 10), clYellow);
        QCOMPARE(surface->pixel(141, 20), clWhite);
        QCOMPARE(surface->pixel(140, 20), clBlack);

        const QImage screen = shown(*surface);
        const QImage plain = blownUp(*surface, screen.size());
        const QRect text = QRectF(QRectF(label.bounds()).topLeft() * ratio, QRectF(label.bounds()).size() * ratio).toAlignedRect();
        QVERIFY2(differing(screen, plain, text.intersected(screen.rect())) > 50,
                 "the label's text is the 1× text blown up");

        // The shape's 1-pixel pen is one logical pixel wide on screen, crisp.
        const int penRow = int(std::floor(20 * ratio));
        std::map<int, int> pen = runLengths(screen, penRow, qRgb(255, 255, 255));
        QCOMPARE(pen.size(), std::size_t(1));

        // The picture shows its device-size rendering one to one.
        const QRect box = QRectF(QRectF(picture.bounds()).topLeft() * ratio, QRectF(picture.bounds()).size() * ratio).toAlignedRect().adjusted(1, 1, -1, -1);
        int alternating = 0, cells = 0;
        for (int y = box.top(); y < box.bottom(); ++y)
            for (int x = box.left(); x < box.right(); ++x, ++cells)
                alternating += screen.pixel(x, y) != screen.pixel(x + 1, y) && screen.pixel(x, y) != screen.pixel(x, y + 1);
        QVERIFY2(alternating == cells, qPrintable(QStringLiteral("%1 of %2 device pixels differ from their neighbours").arg(alternating).arg(cells)));
        QCOMPARE(picture.image().size(), QSize(31, 21));
    }

    // A change of a control redraws its rectangles at the device resolution
    // too; nothing of the old looks stays at the edges.
    void movedControlLeavesNothingBehind()
    {
        auto& picture = surface->add<Picture>(QRect(11, 61, 31, 21),
                                              [](qreal scale) { return checkerAt({31, 21}, scale); });
        auto& label = surface->add<Label>(QRect(51, 51, 37, 17), QStringLiteral("Hej"));
        label.setColor(clAqua);
        picture.setLeft(101);
        label.hide();
        const QImage screen = shown(*surface);
        const QRect left = QRectF(QPointF(0, 0), QSizeF(100, 101) * ratio).toAlignedRect().adjusted(0, 0, -2, 0);
        for (int y = left.top(); y <= left.bottom() && y < screen.height(); ++y)
            for (int x = left.left(); x <= left.right(); ++x)
                QVERIFY2(screen.pixel(x, y) == qRgb(0, 0, 0), qPrintable(QStringLiteral("left over at %1,%2").arg(x).arg(y)));
    }

    // On a play field every logical pixel covers the same whole number of
    // device pixels, so a one-pixel trail is equally wide all along, and the
    // field is centred where the screen's ratio is not whole.
    void playFieldPixelsAreEvenBlocks()
    {
        surface->setWholePixels(true);
        for (int x = 20; x < 180; ++x) {
            surface->setPixel(x, 30 + (x % 2), clRed); // a zigzag line
            surface->setPixel(x, 95, clLime);          // a straight one
        }
        for (int y = 10; y < 90; ++y)
            surface->setPixel(100 + y % 3, y, clAqua);
        surface->ellipse(140, 70, 160, 90, clYellow, clYellow);

        const int factor = int(std::floor(ratio + 1e-6));
        const QImage screen = shown(*surface);
        const QPoint offset((screen.width() - 201 * factor) / 2, (screen.height() - 101 * factor) / 2);
        QVERIFY(offset.x() >= 0 && offset.y() >= 0);
        for (int y = 0; y < 101; ++y)
            for (int x = 0; x < 201; ++x) {
                const QRgb want = surface->image().pixel(x, y);
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx) {
                        const QPoint d = offset + QPoint(x * factor + dx, y * factor + dy);
                        if (screen.pixel(d) != want)
                            QFAIL(qPrintable(QStringLiteral("logical %1,%2 is not a whole block at device %3,%4")
                                                 .arg(x).arg(y).arg(d.x()).arg(d.y())));
                    }
            }
        // Around the field: the surface's colour.
        for (QPoint d : {QPoint(0, 0), QPoint(screen.width() - 1, screen.height() - 1)})
            QCOMPARE(screen.pixel(d), qRgb(0, 0, 0));
        const std::map<int, int> runs = runLengths(screen, offset.y() + 95 * factor, qRgb(0, 255, 0));
        QCOMPARE(runs.size(), std::size_t(1));
    }

    // Clicks find the control that is shown under the pointer, also on a
    // centred play field.
    void clicksHitWhatIsShown_data()
    {
        QTest::addColumn<bool>("whole");
        QTest::newRow("device resolution") << false;
        QTest::newRow("play field") << true;
    }
    void clicksHitWhatIsShown()
    {
        QFETCH(bool, whole);
        surface->setWholePixels(whole);
        std::vector<int> clicks(3);
        for (int i = 0; i < 3; ++i) {
            auto& label = surface->add<Label>(QRect(10 + 60 * i, 40, 50, 20));
            label.onClick = [&clicks, i] { ++clicks[i]; };
        }
        const QImage screen = shown(*surface);
        const int factor = whole ? int(std::floor(ratio + 1e-6)) : 1;
        const QPointF offset = whole ? QPointF((screen.width() - 201 * factor) / 2, (screen.height() - 101 * factor) / 2) : QPointF();
        // The middle of each label as drawn, in the widget's coordinates.
        for (int i = 0; i < 3; ++i) {
            const QPointF device = whole ? offset + QPointF(35 + 60 * i, 50) * factor : QPointF(35 + 60 * i, 50) * ratio;
            QTest::mouseClick(surface.get(), Qt::LeftButton, {}, (device / ratio).toPoint());
        }
        QCOMPARE(clicks, std::vector<int>({1, 1, 1}));
    }

    // Marks stay where they are, crisp, when the surface grows.
    void marksSurviveAResize()
    {
        surface->setWholePixels(true);
        surface->setPixel(50, 50, clRed);
        surface->resize(301, 151);
        QTRY_VERIFY_WITH_TIMEOUT(surface->image().width() == 301, 10000);
        QCOMPARE(surface->pixel(50, 50), clRed);
        const QImage screen = shown(*surface);
        const int factor = int(std::floor(ratio + 1e-6));
        const QPoint offset((screen.width() - 301 * factor) / 2, (screen.height() - 151 * factor) / 2);
        QCOMPARE(screen.pixel(offset + QPoint(50, 50) * factor), qRgb(255, 0, 0));
        QCOMPARE(screen.pixel(offset + QPoint(51, 50) * factor), qRgb(0, 0, 0));
    }
};

QTEST_MAIN(SurfaceHidpiTest)
#include "surface_hidpi_test.moc"
