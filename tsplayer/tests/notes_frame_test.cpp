// The notes' frame at the screen's scale (run at 1, 1.5 and 2): its bottom
// and right lines lie on the window's last device row and column, as its
// left line lies on the first column. At 2 the style's lines fell a device
// pixel inside, leaving a strip of background under the scroll bar; at 1.5
// the bottom line fell under the scroll bar and the notes looked cut off.
#include "frm_info.h"
#include "memo.h"
#include "quorana_fixture.h"

#include <QScrollBar>

namespace {

QRgb at(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

// The window as its device pixels show it.
QImage shown(QWidget& window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qFatal("the window never showed");
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// `memo` fills the bottom right of `window`: its outermost device pixels on
// every side are its frame's line, at a place the scroll bars run along.
void checkFrameLines(QWidget& window, TMemo& memo)
{
    const QImage image = shown(window);
    const qreal scale = window.devicePixelRatioF();
    QCOMPARE(memo.mapTo(&window, memo.rect().bottomRight()) + QPoint(1, 1), QPoint(window.width(), window.height()));
    // The last device row and column the window covers wholly (at 1.5 an
    // odd width ends half way through a pixel, which the window system drops).
    const int lastRow = int(window.height() * scale) - 1, lastColumn = int(window.width() * scale) - 1;
    const QPoint centre = memo.mapTo(&window, memo.rect().center());
    const int middleX = int(centre.x() * scale), middleY = int(centre.y() * scale);
    const QRgb line = at(image, 0, middleY);
    const QRgb background = window.palette().color(QPalette::Window).rgb() & 0xFFFFFF;
    QVERIFY2(line != background, "no frame line on the left");
    // Beside the scroll bars: under the horizontal one and right of the vertical one.
    QVERIFY(memo.horizontalScrollBar()->isVisible() && memo.verticalScrollBar()->isVisible());
    QCOMPARE(QString::number(at(image, middleX, lastRow), 16), QString::number(line, 16));
    QCOMPARE(QString::number(at(image, lastColumn, middleY), 16), QString::number(line, 16));
}

} // namespace

class NotesFrameTest : public QObject {
    Q_OBJECT
private slots:
    void mainWindowNotesReachTheEdges()
    {
        QuoranaFixture f;
        checkFrameLines(*f.form, *f.form->Memo1);
    }

    void descriptionNotesReachTheEdges()
    {
        TfrmInfo info;
        checkFrameLines(info, *info.Memo1);
    }
};

QTEST_MAIN(NotesFrameTest)
#include "notes_frame_test.moc"
