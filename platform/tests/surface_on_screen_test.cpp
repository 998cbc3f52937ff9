// What a real X server shows of a surface whose changed pixels go straight to
// the window's backing store: the surface's pixels at the right place, the
// widgets on it untouched, and the same pixels again once the window has been
// covered and uncovered. Run in an X server of its own (support/in_x_server.sh).
#include "platform/graphic_controls.h"
#include "platform/surface.h"

#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <QWindow>

using namespace platform;

namespace {

class CountingSurface : public Surface {
public:
    using Surface::Surface;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        Surface::paintEvent(event);
    }
};

// The window as the X server shows it, in device pixels.
QImage onScreen(QWidget& window)
{
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Where the screen and the surface's own pixels differ, outside `skip`
// (surface pixels); empty when they agree.
QString difference(const QImage& screen, const Surface& surface, const QPoint& origin, const QRect& skip = {})
{
    const QImage& shown = surface.deviceImage();
    const qreal k = surface.devicePixelRatioF();
    const QPoint at = origin * k;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            if (skip.contains(QPoint(int(x / k), int(y / k))))
                continue;
            if (at.x() + x >= screen.width() || at.y() + y >= screen.height())
                return QStringLiteral("the screen shot is %1x%2").arg(screen.width()).arg(screen.height());
            const QRgb want = shown.pixel(x, y) | 0xFF000000u, got = screen.pixel(at.x() + x, at.y() + y) | 0xFF000000u;
            if (want != got)
                return QStringLiteral("device pixel %1,%2 of the surface is %3 on screen, %4 in the surface")
                    .arg(x)
                    .arg(y)
                    .arg(got, 8, 16)
                    .arg(want, 8, 16);
        }
    return {};
}

} // namespace

class SurfaceOnScreenTest : public QObject {
    Q_OBJECT

    // An odd offset inside the window, so a mark placed relative to the window
    // instead of the surface shows.
    const QPoint origin{7, 5};
    std::unique_ptr<QWidget> window;
    CountingSurface* surface = nullptr;
    QString lastDifference;

    // The screen shows the surface's pixels (outside `skip`); keeps what differed.
    bool screenAgrees(const QRect& skip = {})
    {
        lastDifference = difference(onScreen(*window), *surface, origin, skip);
        return lastDifference.isEmpty();
    }

private slots:
    void init()
    {
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "run in an X server");
        window = std::make_unique<QWidget>();
        window->setWindowFlag(Qt::FramelessWindowHint);
        window->setGeometry(40, 40, 260, 150);
        QPalette grey;
        grey.setColor(QPalette::Window, Qt::gray);
        window->setPalette(grey);
        window->setAutoFillBackground(true);
        surface = new CountingSurface(window.get());
        surface->setGeometry(QRect(origin, QSize(200, 100)));
        surface->setColor(clNavy);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get(), 30000));
        QTRY_VERIFY2_WITH_TIMEOUT(screenAgrees(), qPrintable(lastDifference), 30000);
    }

    void cleanup() { window.reset(); }

    void changedPixelsReachTheScreenWithoutARepaint()
    {
        const int wholeRatio = int(surface->devicePixelRatioF());
        if (wholeRatio != surface->devicePixelRatioF())
            QSKIP("at a fractional ratio the surface repaints");
        auto& label = surface->add<Label>(QRect(150, 60, 20, 20));
        label.setColor(clYellow);
        QTRY_VERIFY2_WITH_TIMEOUT(screenAgrees(), qPrintable(lastDifference), 30000);
        surface->paints = 0;
        {
            const Surface::UpdateBatch batch(*surface);
            for (int x = 10; x < 60; ++x)
                surface->setPixel(x, 20, clRed);
        }
        surface->setPixel(0, 0, clLime);
        surface->setPixel(199, 99, clLime);
        surface->ellipse(80, 30, 110, 50, clWhite, clFuchsia);
        label.setLeft(140);
        QTRY_VERIFY2_WITH_TIMEOUT(screenAgrees(), qPrintable(lastDifference), 30000);
        QCOMPARE(surface->paints, 0);
        // The window beside the surface is as Qt paints it.
        const QImage painted = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage screen = onScreen(*window);
        QCOMPARE(screen.pixel(0, 0), painted.pixel(0, 0));
        QCOMPARE(screen.pixel(screen.width() - 1, screen.height() - 1),
                 painted.pixel(painted.width() - 1, painted.height() - 1));
    }

    void aWidgetOnTheSurfaceKeepsItsLook()
    {
        // A label draws only its text: what lies under it is the surface's,
        // painted first, then the text over it.
        auto* onTop = new QLabel(QStringLiteral("Hej"), surface);
        onTop->setStyleSheet(QStringLiteral("color: white; background: transparent"));
        onTop->setGeometry(20, 10, 60, 40);
        onTop->show();
        QTRY_VERIFY_WITH_TIMEOUT(onScreen(*window) == window->grab().toImage().convertToFormat(QImage::Format_RGB32),
                                 30000);
        for (int y = 0; y < 100; y += 3)
            for (int x = 0; x < 200; x += 2)
                surface->setPixel(x, y, clRed);
        const QRect under = onTop->geometry();
        QTRY_VERIFY2_WITH_TIMEOUT(screenAgrees(under), qPrintable(lastDifference), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(onScreen(*window) == window->grab().toImage().convertToFormat(QImage::Format_RGB32),
                                 30000);
        onTop->hide();
        QTRY_VERIFY2_WITH_TIMEOUT(screenAgrees(), qPrintable(lastDifference), 30000);
    }

    void anUncoveredWindowShowsTheSamePixels()
    {
        for (int x = 0; x < 200; x += 4)
            surface->setPixel(x, x / 2, clLime);
        QTRY_VERIFY2_WITH_TIMEOUT(screenAgrees(), qPrintable(lastDifference), 30000);

        // A window laid over it, then taken away: the X server asks for the
        // uncovered part again, and Qt shows it from its backing store.
        QWidget cover(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        QPalette yellow;
        yellow.setColor(QPalette::Window, Qt::yellow);
        cover.setPalette(yellow);
        cover.setAutoFillBackground(true);
        cover.setGeometry(window->geometry());
        cover.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cover, 30000));
        const auto covered = [&] { return onScreen(*window).pixel(origin * surface->devicePixelRatioF()) == 0xFFFFFF00u; };
        QTRY_VERIFY_WITH_TIMEOUT(covered(), 30000);
        cover.hide();
        QTRY_VERIFY_WITH_TIMEOUT(!covered(), 30000);
        QTRY_VERIFY2_WITH_TIMEOUT(screenAgrees(), qPrintable(lastDifference), 30000);
    }
};

QTEST_MAIN(SurfaceOnScreenTest)
#include "surface_on_screen_test.moc"
