/*
 * Checks where keepOnScreens puts a window for a wanted place and size on a given list of screens.
 * The rows share one layout, 1280x1024 with 1024x768 to its right, and the expected rectangles
 * depend on it. The case without screens has its own slot.
 */
#include "platform/window_placement.h"

#include <QTest>

using namespace platform;

class WindowPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void aWindowStaysWhereItsCaptionCanBeGrabbed_data()
    {
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("expected");
        const QSize normal(640, 480);
        QTest::newRow("wholly on the screen") << QPoint(50, 50) << normal << QRect(50, 50, 640, 480);
        QTest::newRow("partly off to the right, caption shows") << QPoint(1000, 50) << normal << QRect(1000, 50, 640, 480);
        // 140 pixels of the caption remain visible, from -500 + 640, and that is enough to leave
        // the window alone.
        QTest::newRow("partly off to the left, caption shows") << QPoint(-500, 50) << normal << QRect(-500, 50, 640, 480);
        QTest::newRow("on the second screen") << QPoint(1500, 100) << normal << QRect(1500, 100, 640, 480);
        // Moved only as far as needed to fit the first screen: x rises to 0 and y drops to 1024 -
        // 480 = 544.
        QTest::newRow("far left and below everything") << QPoint(-5000, 99999) << normal << QRect(0, 544, 640, 480);
        QTest::newRow("caption under the top edge") << QPoint(100, -5) << normal << QRect(100, 0, 640, 480);
        QTest::newRow("caption across both screens") << QPoint(1270, 50) << QSize(640, 480) << QRect(1270, 50, 640, 480);
        // Only 5 pixels would show, so x moves to 0 while y keeps its 50.
        QTest::newRow("only a sliver of caption") << QPoint(-635, 50) << normal << QRect(0, 50, 640, 480);
        QTest::newRow("larger than any screen") << QPoint(50, 50) << QSize(100000, 100000) << QRect(0, 0, 1280, 1024);
        // The size is cut to the screen the window was placed on, which leaves 1280, 0 as the one
        // position that fits.
        QTest::newRow("larger than the second screen") << QPoint(1400, 10) << QSize(2000, 900) << QRect(1280, 0, 1024, 768);
        // Place plus size exceeds an int here, so the edges cannot be added in 32 bits.
        QTest::newRow("32-bit extremes") << QPoint(INT_MAX, INT_MIN) << QSize(INT_MAX, INT_MAX) << QRect(0, 0, 1280, 1024);
        QTest::newRow("negative size") << QPoint(50, 50) << QSize(-20, -20) << QRect(50, 50, 1, 1);
    }

    void aWindowStaysWhereItsCaptionCanBeGrabbed()
    {
        QFETCH(QPoint, place);
        QFETCH(QSize, size);
        QFETCH(QRect, expected);
        // A primary screen with a panel nowhere, and a smaller one to its right.
        const QList<QRect> screens{QRect(0, 0, 1280, 1024), QRect(1280, 0, 1024, 768)};
        QCOMPARE(keepOnScreens(place, size, screens), expected);
    }

    void withoutScreensTheWindowIsLeftAsAsked()
    {
        QCOMPARE(keepOnScreens(QPoint(-5000, 7), QSize(640, 480), {}), QRect(-5000, 7, 640, 480));
    }
};

QTEST_MAIN(WindowPlacementTest)
#include "window_placement_test.moc"
