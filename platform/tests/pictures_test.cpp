/*
 * Checks, from a log of scale and thread kept by the render function, that renderedAhead renders
 * the listed scales on other threads, hands each result out once, and afterwards renders on the
 * calling thread.
 */
#include "platform/pictures.h"

#include <QTest>

#include <mutex>
#include <thread>
#include <vector>

using namespace platform;

class PicturesTest : public QObject {
    Q_OBJECT
private slots:
    void renderedAheadOnOtherThreadsAndTakenOnce()
    {
        struct Made {
            qreal scale;
            std::thread::id thread;
        };
        std::mutex lock;
        std::vector<Made> made;
        ScaledPicture make = [&](qreal scale) {
            {
                // Held only while logging, so renderings on several threads don't wait for each
                // other.
                std::lock_guard<std::mutex> guard(lock);
                made.push_back({scale, std::this_thread::get_id()});
            }
            QImage image(scaledSize({10, 6}, scale), QImage::Format_RGB32);
            image.fill(QColor::fromRgb(0x336699));
            return image;
        };
        const auto here = std::this_thread::get_id();
        ScaledPicture picture = renderedAhead(make, {1, 1.5, 1});

        // Each listed scale once, on a thread of its own.
        QCOMPARE(picture(1.5).size(), QSize(15, 9));
        QCOMPARE(picture(1).pixel(3, 3), QColor::fromRgb(0x336699).rgb());
        {
            std::lock_guard<std::mutex> guard(lock);
            // Of the three listed scales 1 comes twice, leaving two entries; a third would mean
            // the duplicate or a call above rendered again.
            QCOMPARE(made.size(), std::size_t(2));
            for (const Made& m : made)
                QVERIFY(m.thread != here);
        }
        // Asked again, or at a scale not listed, it renders there and then.
        for (qreal scale : {1.0, 2.0}) {
            QCOMPARE(picture(scale).size(), scaledSize({10, 6}, scale));
            // Locked only after picture() returns, since make takes this same non-recursive mutex
            // on this thread.
            std::lock_guard<std::mutex> guard(lock);
            QCOMPARE(made.back().scale, scale);
            QVERIFY(made.back().thread == here);
        }
    }
};

QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
