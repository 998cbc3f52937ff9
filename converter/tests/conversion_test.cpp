/*
 * Checks the conversion code without a window: the choice of direction from pair and unit, the
 * formulas, the first character an input may have, and the cutting of a result for display. Where
 * a test has a twin ending in _data, the twin fills a table and Qt Test runs the test once for
 * each row, fetching columns by name. Column names and types must therefore agree between the two.
 */
#include "conversion.h"

#include <platform/numbers.h>

#include <QTest>

class ConversionTest : public QObject {
    Q_OBJECT

private slots:
    void directionFollowsPairAndInputUnit_data()
    {
        QTest::addColumn<QString>("pair");
        QTest::addColumn<QString>("unit");
        // The direction travels as an int so that "no direction" fits in the same column as the
        // enum values.
        QTest::addColumn<int>("direction"); // -1: none
        QTest::newRow("F") << "1" << "F" << int(Direction::FahrenheitToCelsius);
        QTest::newRow("C") << "1" << "C" << int(Direction::CelsiusToFahrenheit);
        QTest::newRow("M") << "2" << "M" << int(Direction::MilesToKilometres);
        QTest::newRow("Km") << "2" << "Km" << int(Direction::KilometresToMiles);
        QTest::newRow("Tum") << "3" << "Tum" << int(Direction::InchesToCentimetres);
        QTest::newRow("Cm") << "3" << "Cm" << int(Direction::CentimetresToInches);
        // Km belongs to pair 2, so a known unit is not enough: pair and unit have to match.
        QTest::newRow("unit of another pair") << "1" << "Km" << -1;
        QTest::newRow("no pair") << "4" << "F" << -1;
        QTest::newRow("empty pair") << "" << "F" << -1;
    }

    void directionFollowsPairAndInputUnit()
    {
        QFETCH(QString, pair);
        QFETCH(QString, unit);
        QFETCH(int, direction);
        const auto found = directionOf(pair, unit);
        QCOMPARE(found ? int(*found) : -1, direction);
    }

    void formulasKeepExtendedIntermediates()
    {
        // 37 °C: 66.6 exactly in extended precision, 98.6 stored as single.
        QCOMPARE(platform::toSingle(convert(Direction::CelsiusToFahrenheit, 37.0f)), 98.6f);
        // The single nearest to 98.6 lies just below it, which fifteen digits make visible.
        // Cutting this text to four characters gives 98,5 and not 98,6.
        QCOMPARE(platform::floatToText(98.6f, 15, QChar(',')), QString("98,5999984741211"));
        // Division by 9 as multiplication by an extended 1/9 still lands on 100.
        QCOMPARE(platform::toSingle(convert(Direction::FahrenheitToCelsius, 212.0f)), 100.0f);
        // Both scales meet here: (-40 - 32) * 5 / 9 = -40.
        QCOMPARE(platform::toSingle(convert(Direction::FahrenheitToCelsius, -40.0f)), -40.0f);
        // 9999 * 1.609 is 16088.391. Singles of this size are 1/1024 apart, and the nearest one is
        // 16088.390625.
        QCOMPARE(platform::toSingle(convert(Direction::MilesToKilometres, 9999.0f)), 16088.390625f);
        QCOMPARE(platform::toSingle(convert(Direction::CentimetresToInches, 10.0f)), 3.94f);
    }

    void firstCharacter_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QChar>("first");
        QTest::addColumn<bool>("accepted");
        const QChar comma(','), point('.');
        // Digits, minus and colon pass whichever separator rules. A colon gets no further than
        // this check, since the form test expects ":5" to fail as a number.
        for (char c : QByteArray("0123456789-:"))
            QTest::addRow("'%c'", c) << comma << QChar(c) << true;
        QTest::newRow("comma where comma rules") << comma << QChar(',') << true;
        QTest::newRow("point where comma rules") << comma << QChar('.') << false;
        QTest::newRow("point where point rules") << point << QChar('.') << true;
        QTest::newRow("comma where point rules") << point << QChar(',') << false;
        QTest::newRow("blank") << comma << QChar(' ') << false;
        QTest::newRow("plus") << comma << QChar('+') << false;
        QTest::newRow("letter") << comma << QChar('a') << false;
        QTest::newRow("E") << comma << QChar('E') << false;
        QTest::newRow("unicode minus") << comma << QChar(0x2212) << false;
    }

    void firstCharacter()
    {
        QFETCH(QChar, separator);
        QFETCH(QChar, first);
        QFETCH(bool, accepted);
        QCOMPARE(acceptedFirstCharacter(first, separator), accepted);
    }

    void cutShortensOnlyTheFraction_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("shown");
        QTest::newRow("fraction cut") << "37,7777786254883" << "37,7";
        // The sign uses one of the four places, so the cut falls right after the separator, which
        // stays at the end.
        QTest::newRow("cut at the separator") << "-17,7777786254883" << "-17,";
        QTest::newRow("point") << "98.5999984741211" << "98.5";
        QTest::newRow("short integer") << "100" << "100";
        QTest::newRow("four-digit integer") << "1608" << "1608";
        QTest::newRow("four digits and fraction") << "1608,5" << "1608";
        // Four characters would leave 1608, a tenth of the value, so an integer part is kept whole
        // however long it is.
        QTest::newRow("long integer part") << "16088,390625" << "16088";
        QTest::newRow("long integer alone") << "123456" << "123456";
        QTest::newRow("negative four digits") << "-1608,8" << "-1608";
        QTest::newRow("negative long integer") << "-16088,390625" << "-16088";
        // The mantissa is cut to four characters and the exponent put back after it. Without the
        // exponent 6,20 would be wrong by ten powers of ten.
        QTest::newRow("exponent") << "6,20999973666159E-10" << "6,20E-10";
        QTest::newRow("negative exponent form") << "-6,20999973666159E-10" << "-6,2E-10";
        QTest::newRow("exponent, bare mantissa") << "1E15" << "1E15";
        QTest::newRow("exponent, point") << "4,82699990272522E38" << "4,82E38";
        QTest::newRow("zero") << "0" << "0";
    }

    void cutShortensOnlyTheFraction()
    {
        QFETCH(QString, written);
        QFETCH(QString, shown);
        QCOMPARE(shownResult(written), shown);
    }
};

QTEST_GUILESS_MAIN(ConversionTest)
#include "conversion_test.moc"
