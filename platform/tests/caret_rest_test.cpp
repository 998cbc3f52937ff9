#include "platform/caret_rest.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace std::chrono_literals;

// The carets rest (stop blinking) after a short idle time here, so each case
// waits for that rest and then tries what must wake them.
class CaretRestTest : public QObject {
    Q_OBJECT

    QLineEdit* field = nullptr;
    QLineEdit* other = nullptr;
    QWidget window;
    int desktopFlashTime = 0;

private slots:
    void initTestCase()
    {
        // Not the default, so a restored value is the desktop's own, not Qt's.
        QApplication::setCursorFlashTime(1300);
        desktopFlashTime = QApplication::cursorFlashTime();
        field = new QLineEdit(&window);
        other = new QLineEdit(&window);
        other->move(0, 40);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window, 30000));
        field->setFocus();
        platform::restCaretsWhenIdle(200ms);
    }

    void inputWakesTheRestingCarets_data()
    {
        QTest::addColumn<QString>("input");
        for (const char* input : {"key", "click", "double click", "wheel", "focus"})
            QTest::newRow(input) << input;
    }
    void inputWakesTheRestingCarets()
    {
        QFETCH(QString, input);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::cursorFlashTime(), 0, 30000);
        if (input == "key") {
            QTest::keyClick(field, Qt::Key_A);
        } else if (input == "click") {
            QTest::mouseClick(field, Qt::LeftButton);
        } else if (input == "double click") {
            QTest::mouseDClick(field, Qt::LeftButton);
        } else if (input == "wheel") {
            QWheelEvent wheel(QPointF(5, 5), field->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(field, &wheel);
        } else {
            (QApplication::focusWidget() == field ? other : field)->setFocus();
        }
        QCOMPARE(QApplication::cursorFlashTime(), desktopFlashTime);
        // And they rest again once left alone.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::cursorFlashTime(), 0, 30000);
    }
};

QTEST_MAIN(CaretRestTest)
#include "caret_rest_test.moc"
