// The game window under a real Wayland compositor, which tells no program
// where its windows are: the place stored by a run elsewhere is kept.
#include "zorvell_fixture.h"

#include <QGuiApplication>

class WaylandPlaceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QGuiApplication::platformName().startsWith("wayland"), qPrintable(QGuiApplication::platformName()));
    }

    void theStoredPlaceIsKeptAndTheSizeSaved()
    {
        ZorvellFixture f("[Settings]\r\nFirsttime=0\r\n[Position]\r\nx0=300\r\ny0=200\r\nx1=640\r\ny1=480\r\n",
                         ZorvellFixture::kAsSaved);
        f.form->resizeOuter(QSize(700, 500));
        f.settle();
        QVERIFY(f.form->close());
        const QString text = fileText(f.iniPath());
        QVERIFY2(text.contains("[Position]\r\nx0=300\r\ny0=200\r\n"), qPrintable(text));
        QVERIFY2(text.contains(QString("x1=%1\r\ny1=%2\r\n").arg(f.form->outerSize().width()).arg(f.form->outerSize().height())),
                 qPrintable(text));
        QVERIFY2(!text.contains("x1=640"), qPrintable(text));
    }

    // With no place stored, none is made up.
    void aFirstRunStoresNoPlace()
    {
        ZorvellFixture f("[Settings]\r\nFirsttime=0\r\n", ZorvellFixture::kAsSaved);
        QVERIFY(f.form->close());
        const QString text = fileText(f.iniPath());
        QVERIFY2(text.contains("[Position]\r\nx1="), qPrintable(text));
        QVERIFY2(!text.contains("x0=") && !text.contains("y0="), qPrintable(text));
    }
};

QTEST_MAIN(WaylandPlaceTest)
#include "wayland_place_test.moc"
