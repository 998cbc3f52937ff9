#include "platform/graphic_controls.h"
#include "platform/surface.h"

#include <QApplication>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QTest>

using namespace platform;

class SurfaceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Surface> surface;

private slots:
    void init()
    {
        surface = std::make_unique<Surface>();
        surface->resize(200, 100);
        surface->setColor(clBlack);
        surface->show();
        QVERIFY(QTest::qWaitForWindowExposed(surface.get(), 30000));
    }

    void pixelsOutsideReadInvalid()
    {
        QCOMPARE(surface->pixel(0, 0), clBlack);
        QCOMPARE(surface->pixel(199, 99), clBlack);
        for (QPoint p : {QPoint(-1, 0), QPoint(0, -1), QPoint(200, 0), QPoint(0, 100)})
            QCOMPARE(surface->pixel(p.x(), p.y()), clInvalid);
        QVERIFY(clInvalid != clBlack && clInvalid != clBlue && clInvalid != clWhite);
    }

    void marksVanishOnlyWhereRepainted()
    {
        surface->setPixel(10, 10, clRed);
        surface->setPixel(150, 50, clLime);
        QCOMPARE(surface->pixel(10, 10), clRed);
        surface->repaint(QRect(0, 0, 50, 50));
        QCOMPARE(surface->pixel(10, 10), clBlack);
        QCOMPARE(surface->pixel(150, 50), clLime);
        surface->refresh();
        QCOMPARE(surface->pixel(150, 50), clBlack);
    }

    void movingAControlRepaintsBothRectangles()
    {
        auto& label = surface->add<Label>(QRect(10, 10, 20, 20));
        label.setColor(clBlue);
        surface->setPixel(40, 15, clRed); // a mark where the label will go
        surface->setPixel(12, 12, clRed); // a mark on the label it will leave
        QCOMPARE(surface->pixel(12, 12), clRed);
        label.setLeft(35);
        QCOMPARE(surface->pixel(12, 12), clBlack); // left area cleared to the background
        QCOMPARE(surface->pixel(40, 15), clBlue);  // new area drawn over the mark
        label.hide();
        QCOMPARE(surface->pixel(40, 15), clBlack);
    }

    void drawingOrderHoldsOnRepaint()
    {
        auto& lower = surface->add<Label>(QRect(0, 0, 50, 50));
        lower.setColor(clRed);
        auto& upper = surface->add<Label>(QRect(25, 25, 50, 50));
        upper.setColor(clLime);
        QCOMPARE(surface->pixel(30, 30), clLime);
        lower.setColor(clAqua); // repainting the lower one must not cover the upper one
        QCOMPARE(surface->pixel(30, 30), clLime);
        QCOMPARE(surface->pixel(10, 10), clAqua);
    }

    void xorFrameLeavesInteriorAndDrawsTwoPixelOutline()
    {
        auto& frame = surface->add<Shape>(QRect(10, 20, 100, 50));
        frame.setPen(clWhite, 2, true);
        surface->setPixel(50, 40, clRed);
        surface->repaint(QRect(0, 0, 200, 100));
        QCOMPARE(surface->pixel(10, 20), clWhite);
        QCOMPARE(surface->pixel(11, 21), clWhite);
        QCOMPARE(surface->pixel(12, 22), clBlack);
        QCOMPARE(surface->pixel(109, 69), clWhite);
        QCOMPARE(surface->pixel(108, 40), clWhite);
        QCOMPARE(surface->pixel(107, 40), clBlack);
        QCOMPARE(surface->pixel(110, 40), clBlack);
        QCOMPARE(surface->pixel(50, 40), clBlack); // repaint cleared the mark
    }

    void ellipseCoversExactlyItsSquare()
    {
        surface->ellipse(20, 20, 40, 40, clBlack, clAqua);
        QCOMPARE(surface->pixel(30, 30), clAqua);
        // Outline black on the black background: fill reaches close to the edges, never past them.
        int minX = 1000, maxX = -1;
        for (int x = 0; x < 200; ++x)
            if (surface->pixel(x, 30) == clAqua) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
        QVERIFY(minX >= 21);
        QVERIFY(maxX <= 38);
        QVERIFY(maxX - minX >= 15);
    }

    void clicksGoToTopmostVisibleControlWithHeight()
    {
        int lowerClicks = 0, upperClicks = 0;
        auto& lower = surface->add<Picture>(QRect(0, 0, 100, 100));
        lower.onClick = [&] { ++lowerClicks; };
        auto& upper = surface->add<Picture>(QRect(0, 0, 100, 40));
        upper.onClick = [&] { ++upperClicks; };

        QTest::mouseClick(surface.get(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(upperClicks, 1);
        QTest::mouseClick(surface.get(), Qt::LeftButton, {}, QPoint(10, 60)); // below the upper one's height
        QCOMPARE(lowerClicks, 1);
        upper.setHeight(0);
        QTest::mouseClick(surface.get(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(lowerClicks, 2);
        upper.setHeight(40);
        upper.hide();
        QTest::mouseClick(surface.get(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(lowerClicks, 3);
        QCOMPARE(upperClicks, 1);
    }

    void aDoubleClickIsOneClick()
    {
        int clicks = 0, downs = 0;
        auto& pic = surface->add<Picture>(QRect(0, 0, 50, 50));
        pic.onClick = [&] { ++clicks; };
        pic.onMouseDown = [&](int, int) { ++downs; };
        QTest::mouseClick(surface.get(), Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseDClick(surface.get(), Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(surface.get(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clicks, 1);
        QCOMPARE(downs, 2);
        QTest::mouseClick(surface.get(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clicks, 2);
    }

    void pictureClipsToHeightWithoutStretching()
    {
        QImage img(10, 20, QImage::Format_RGB32);
        img.fill(Qt::red);
        auto& pic = surface->add<Picture>(QRect(0, 0, 10, 30), img);
        QCOMPARE(surface->pixel(5, 19), clRed);
        QCOMPARE(surface->pixel(5, 25), clBlack); // below the bitmap, background shows
        pic.setHeight(10);
        QCOMPARE(surface->pixel(5, 9), clRed);
        QCOMPARE(surface->pixel(5, 15), clBlack);
    }

    // A deferred picture is made once, when first drawn or asked for, and then
    // shows exactly what the same image given at once shows.
    void deferredPictureIsMadeOnceWhenFirstNeeded()
    {
        QImage img(30, 20, QImage::Format_RGB32);
        img.fill(Qt::blue);
        img.setPixel(3, 4, qRgb(255, 0, 0));
        int made = 0;
        auto render = [&](qreal) { ++made; return img; };

        auto& hidden = surface->addHidden<Picture>(QRect(10, 10, 30, 20), render);
        QCOMPARE(made, 0);
        QCOMPARE(surface->pixel(13, 14), clBlack); // nothing drawn while hidden
        surface->refresh();
        QCOMPARE(made, 0);
        hidden.show();
        QCOMPARE(made, 1);
        QCOMPARE(surface->pixel(13, 14), clRed);
        QCOMPARE(surface->pixel(39, 29), clBlue);
        QCOMPARE(surface->pixel(40, 30), clBlack);
        hidden.hide();
        QCOMPARE(surface->pixel(13, 14), clBlack);
        hidden.show();
        surface->refresh();
        QCOMPARE(made, 1);

        // Asked for before it was ever shown.
        auto& asked = surface->addHidden<Picture>(QRect(100, 10, 30, 20), render);
        QCOMPARE(asked.image(), img);
        QCOMPARE(made, 2);
        asked.show();
        QCOMPARE(made, 2);

        // The same image given at once shows the same pixels.
        auto& deferred = surface->add<Picture>(QRect(0, 60, 30, 20), render, PictureMode::TopLeft);
        QCOMPARE(made, 3);
        auto& given = surface->add<Picture>(QRect(100, 60, 30, 20), img, PictureMode::TopLeft);
        QCOMPARE(surface->image().copy(deferred.bounds()), surface->image().copy(given.bounds()));

        // A new image replaces a render still to come.
        auto& replaced = surface->addHidden<Picture>(QRect(150, 60, 30, 20), render);
        QImage green(30, 20, QImage::Format_RGB32);
        green.fill(Qt::green);
        replaced.setImage(green);
        replaced.show();
        QCOMPARE(made, 3);
        QCOMPARE(surface->pixel(160, 70), clLime);
    }

    // A control added hidden is in the drawing order and takes no clicks until shown.
    void controlAddedHiddenTakesClicksOnlyWhenShown()
    {
        int lowerClicks = 0, upperClicks = 0;
        auto& lower = surface->add<Label>(QRect(0, 0, 50, 50));
        lower.setColor(clYellow);
        lower.onClick = [&] { ++lowerClicks; };
        auto& upper = surface->addHidden<Label>(QRect(0, 0, 50, 50));
        upper.setColor(clRed);
        upper.onClick = [&] { ++upperClicks; };
        QVERIFY(!upper.visible());
        QCOMPARE(surface->pixel(10, 10), clYellow);
        QTest::mouseClick(surface.get(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(lowerClicks, 1);
        upper.show();
        QCOMPARE(surface->pixel(10, 10), clRed);
        QTest::mouseClick(surface.get(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(upperClicks, 1);
    }

    // A surface made to take no focus leaves the keys with the window's
    // field when its pictures are clicked; one that takes focus gets them.
    void aClickFocusesTheSurfaceOnlyIfItTakesFocus()
    {
        QWidget window;
        auto* field = new QLineEdit(&window);
        field->setGeometry(0, 0, 100, 20);
        auto* s = new Surface(&window);
        s->setGeometry(0, 30, 100, 50);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window, 30000));
        for (bool takesFocus : {false, true}) {
            s->setFocusPolicy(takesFocus ? Qt::StrongFocus : Qt::NoFocus);
            field->setFocus();
            QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(10, 10));
            QCOMPARE(QApplication::focusWidget() == s, takesFocus);
        }
    }

    // A press that a child field leaves unhandled (the right button that
    // opens its menu) comes on to the surface; the field keeps the keyboard,
    // or the keys typed after the menu would go nowhere.
    void aPressPassedOnByAChildLeavesTheFocusWithTheChild()
    {
        QWidget window;
        auto* s = new Surface(&window);
        s->setFocusPolicy(Qt::StrongFocus);
        s->setGeometry(0, 0, 200, 100);
        auto* notes = new QPlainTextEdit(s);
        notes->setContextMenuPolicy(Qt::NoContextMenu); // no menu to wait for
        notes->setGeometry(10, 10, 150, 60);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window, 30000));
        for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton, Qt::LeftButton}) {
            notes->setFocus();
            QTest::mouseClick(notes->viewport(), button, {}, QPoint(20, 20));
            QCOMPARE(QApplication::focusWidget(), notes);
        }
        // Beside the field, the surface still takes the keyboard.
        QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(180, 90));
        QCOMPARE(QApplication::focusWidget(), s);
    }

    // A batch (one movement tick) reaches the screen as one paint of exactly
    // the pixels it changed: trails that turn, a mark far off, a repainted
    // control, and a batch opened inside another.
    void aBatchSendsOnlyItsChangedPixelsInOnePaint()
    {
        auto& label = surface->add<Label>(QRect(150, 70, 20, 10));
        label.setColor(clBlue);
        QTRY_VERIFY_WITH_TIMEOUT(surface->pixel(150, 70) == clBlue, 10000);
        QCoreApplication::processEvents();

        struct PaintLog : QObject {
            std::vector<QRegion> paints;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Paint)
                    paints.push_back(static_cast<QPaintEvent*>(e)->region());
                return false;
            }
        } log;
        surface->installEventFilter(&log);

        QRegion expected;
        {
            const Surface::UpdateBatch batch(*surface);
            for (int x = 10; x < 20; ++x) { // right, then down: a row and a column
                surface->setPixel(x, 5, clRed);
                expected += QRect(x, 5, 1, 1);
            }
            for (int y = 6; y < 12; ++y) {
                surface->setPixel(19, y, clRed);
                expected += QRect(19, y, 1, 1);
            }
            for (int x = 60; x > 50; --x) { // leftwards, interleaved with a second head going up
                surface->setPixel(x, 40, clLime);
                surface->setPixel(100, 50 - (60 - x), clLime);
                expected += QRect(x, 40, 1, 1);
                expected += QRect(100, 50 - (60 - x), 1, 1);
            }
            surface->setPixel(10, 5, clRed); // again: nothing new
            {
                const Surface::UpdateBatch inner(*surface);
                surface->setPixel(199, 99, clLime);
                expected += QRect(199, 99, 1, 1);
            }
            QCoreApplication::processEvents(); // the outer batch still holds it all back
            QVERIFY(log.paints.empty());
            label.setColor(clYellow);
            expected += QRect(150, 70, 20, 10);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!log.paints.empty(), 10000);
        QCoreApplication::processEvents();
        QCOMPARE(log.paints.size(), std::size_t(1));
        QCOMPARE(log.paints.front(), expected);
        QCOMPARE(surface->pixel(19, 11), clRed);
        QCOMPARE(surface->pixel(155, 75), clYellow);
    }

    void resizeKeepsShownPixelsAndPaintsNewArea()
    {
        auto& label = surface->add<Label>(QRect(180, 0, 40, 10));
        label.setColor(clYellow);
        surface->setPixel(5, 5, clRed);
        surface->resize(300, 150);
        QCOMPARE(surface->pixel(5, 5), clRed);
        QCOMPARE(surface->pixel(210, 5), clYellow);
        QCOMPARE(surface->pixel(299, 149), clBlack);
    }
};

QTEST_MAIN(SurfaceTest)
#include "surface_test.moc"
