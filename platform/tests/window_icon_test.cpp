#include "platform/window_icon.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

using namespace platform;

namespace {

QIcon redIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

} // namespace

class WindowIconTest : public QObject {
    Q_OBJECT
private slots:
    void givenToEveryWindowOnceTheFirstHasPainted()
    {
        int made = 0;
        setWindowIconAfterFirstPaint([&made] {
            ++made;
            return redIcon();
        });
        QWidget first;
        first.resize(100, 80);
        // Nothing is rendered before any window shows.
        QCoreApplication::processEvents();
        QCOMPARE(made, 0);
        QVERIFY(first.windowIcon().isNull());

        first.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        QTRY_COMPARE_WITH_TIMEOUT(made, 1, 60000);
        const QRgb shown = first.windowIcon().pixmap(16, 16).toImage().pixel(8, 8);
        QCOMPARE(qRed(shown), 255);

        // A window made later, a box say, carries it as well; the icon is
        // made only once, however many windows paint.
        QWidget later;
        later.show();
        QVERIFY(QTest::qWaitForWindowExposed(&later));
        later.update();
        QCoreApplication::processEvents();
        QCOMPARE(made, 1);
        QVERIFY(!later.windowIcon().isNull());
        QCOMPARE(later.windowIcon().cacheKey(), first.windowIcon().cacheKey());
    }
};

QTEST_MAIN(WindowIconTest)
#include "window_icon_test.moc"
