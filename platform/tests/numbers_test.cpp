/*
 * Checks the conversion of numbers to and from text, the narrowing to single precision and the
 * rounding to whole numbers. Most tests pass the decimal separator with the call, so the system's
 * settings cannot affect them. One test instead sets the separator shared by the whole program,
 * which calls without a separator of their own then use, and the cleanup after each test puts the
 * system's back.
 */
#include "platform/error.h"
#include "platform/numbers.h"

#include <QTest>

#include <cfloat>

using namespace platform;

class NumbersTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after every test function and every data row, also after a failure, so a
    // separator set by one test cannot leak into the next.
    void cleanup() { useSystemDecimalSeparator(); }

    void readsTypedNumbers_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        const QChar comma(','), point('.');
        QTest::newRow("integer") << comma << "100" << 100.0;
        QTest::newRow("comma fraction") << comma << "37,5" << 37.5;
        QTest::newRow("point fraction") << point << "37.5" << 37.5;
        QTest::newRow("leading separator") << comma << ",5" << 0.5;
        QTest::newRow("trailing separator") << comma << "5," << 5.0;
        // A separator with no digits at all counts as zero, whereas a lone minus or an empty text
        // is refused further down.
        QTest::newRow("separator alone") << comma << "," << 0.0;
        QTest::newRow("ascii minus") << comma << "-459" << -459.0;
        QTest::newRow("plus") << point << "+2.5" << 2.5;
        QTest::newRow("blanks around") << comma << "  12,25  " << 12.25;
        QTest::newRow("exponent") << comma << "1E3" << 1000.0;
        QTest::newRow("small e, signed") << point << "2.5e-2" << 0.025;
        // An exponent letter with no digits after it is accepted and changes nothing.
        QTest::newRow("bare exponent letter") << comma << "1E" << 1.0;
        // Reading does not apply the limit of single precision; 9E38 is refused only when
        // toSingle() stores it.
        QTest::newRow("beyond single range") << comma << "9E38" << 9e38;
        QTest::newRow("far below single range") << comma << "1E-300" << 1e-300;
    }

    void readsTypedNumbers()
    {
        QFETCH(QChar, separator);
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(double(textToFloat(text, separator)), value);
    }

    void readsInExtendedPrecision()
    {
        // 0.1 in extended precision differs from 0.1 in double precision.
        QCOMPARE(textToFloat("0,1", QChar(',')), 0.1L);
        // Fails if the reader goes through double on the way. This needs a platform where long
        // double is wider than double.
        QVERIFY(textToFloat("0,1", QChar(',')) != static_cast<long double>(0.1));
    }

    void refusesWhatIsNoNumber_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("text");
        const QChar comma(','), point('.');
        QTest::newRow("colon") << comma << ":5";
        QTest::newRow("minus inside") << comma << "1-2";
        QTest::newRow("minus alone") << comma << "-";
        QTest::newRow("empty") << comma << "";
        QTest::newRow("blank") << comma << " ";
        QTest::newRow("letter") << comma << "a";
        // The other separator is not skipped as a grouping mark: 1.5 must not turn into 15 where
        // the comma rules.
        QTest::newRow("point where comma rules") << comma << "1.5";
        QTest::newRow("comma where point rules") << point << "1,5";
        QTest::newRow("exponent without mantissa") << comma << "E5";
        QTest::newRow("two signs") << comma << "--1";
        // Only the ASCII minus is a sign; the typographic one, U+2212, is refused.
        QTest::newRow("unicode minus") << comma << QString(QChar(0x2212)) + "5";
        // Overflow while reading is reported as text that is no number and must not come back as
        // infinity.
        QTest::newRow("beyond extended range") << comma << "1E99999";
        QTest::newRow("blank inside") << comma << "1 2";
    }

    void refusesWhatIsNoNumber()
    {
        QFETCH(QChar, separator);
        QFETCH(QString, text);
        try {
            textToFloat(text, separator);
            QFAIL("no error raised");
        } catch (const Error& e) {
            // The message quotes the text just as it was given, blanks included, so the row with a
            // single blank expects it between the quotes.
            QCOMPARE(e.message(), QString("'%1' is not a valid floating point value").arg(text));
        }
    }

    // The rows pin down where the form changes: fixed from 0.0001 up to 15 integer digits, with an
    // exponent outside that. Trailing zeros are dropped, and a positive exponent gets no plus
    // sign.
    void writesFifteenSignificantDigits_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        const QChar comma(','), point('.');
        QTest::newRow("zero") << comma << 0.0 << "0";
        // The sign of a negative zero is not written.
        QTest::newRow("negative zero") << comma << -0.0 << "0";
        QTest::newRow("integer") << comma << 100.0 << "100";
        QTest::newRow("single 37.77..") << comma << double(37.777778f) << "37,7777786254883";
        QTest::newRow("same with point") << point << double(37.777778f) << "37.7777786254883";
        QTest::newRow("negative") << comma << double(-17.777779f) << "-17,7777786254883";
        QTest::newRow("below one") << comma << 0.5 << "0,5";
        QTest::newRow("smallest fixed") << comma << 0.0001 << "0,0001";
        QTest::newRow("exponent below") << comma << 0.00001 << "1E-5";
        QTest::newRow("exponent with fraction") << comma << double(6.21e-10f) << "6,20999973666159E-10";
        QTest::newRow("largest fixed") << comma << 999999999999999.0 << "999999999999999";
        // Rounded to 15 digits this becomes 1000000000000000, which has 16 integer digits, so the
        // form must be chosen after the rounding.
        QTest::newRow("rounds up to exponent") << comma << 999999999999999.9 << "1E15";
        QTest::newRow("big") << point << 1.5e20 << "1.5E20";
        QTest::newRow("negative exponent form") << point << -2.5e-7 << "-2.5E-7";
        QTest::newRow("integer digits padded") << comma << 1.2e14 << "120000000000000";
    }

    void writesFifteenSignificantDigits()
    {
        QFETCH(QChar, separator);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(floatToText(value, 15, separator), text);
    }

    // Nine significant digits are enough to tell any two single values apart, so 15 lose nothing.
    // The list includes a value near the top of the range and a subnormal one.
    void writingThenReadingKeepsTheValue()
    {
        for (float f : {37.777778f, -459.67f, 6.21e-10f, 3.4e38f, 1.0e-40f}) {
            const long double back = textToFloat(floatToText(f, 15, QChar(',')), QChar(','));
            QCOMPARE(toSingle(back), f);
        }
    }

    void separatorIsInjectableAndSignsStayAscii()
    {
        setDecimalSeparator(QChar(','));
        QCOMPARE(decimalSeparator(), QChar(','));
        // Without a separator argument both directions use the one just set, and a later change
        // applies from the next call on.
        QCOMPARE(floatToText(-2.5L), QString("-2,5"));
        QCOMPARE(double(textToFloat("-2,5")), -2.5);
        setDecimalSeparator(QChar('.'));
        QCOMPARE(floatToText(-2.5L), QString("-2.5"));
    }

    void storingInSinglePrecision()
    {
        QCOMPARE(toSingle(98.6L), 98.6f);
        QCOMPARE(toSingle(FLT_MAX), FLT_MAX);
        QCOMPARE(toSingle(-FLT_MAX), -FLT_MAX);
        // Too small is no error: the value lies below the smallest subnormal, about 1.4e-45, and
        // becomes zero.
        QCOMPARE(toSingle(1e-50L), 0.0f);
        QVERIFY(toSingle(1e-40L) > 0.0f); // a subnormal, no error
        // The largest single value is about 3.4e38. The last case is a product, 4.827e38, whose
        // factors would each fit.
        for (long double tooBig : {9e38L, -9e38L, 1.609L * 3e38L}) {
            try {
                toSingle(tooBig);
                QFAIL("no overflow raised");
            } catch (const Error& e) {
                QCOMPARE(e.message(), QString("Floating point overflow"));
            }
        }
    }

    void roundsHalfToEven()
    {
        // An exact half goes to the even neighbour either way; all else to the nearest.
        const struct { long double value; int rounded; } cases[] = {
            {2.5L, 2}, {3.5L, 4}, {0.5L, 0}, {-2.5L, -2}, {2.4999999L, 2}, {2.5000001L, 3}, {640 / 7.0L, 91}};
        for (const auto& c : cases)
            QCOMPARE(roundHalfEven(c.value), c.rounded);
    }
};

QTEST_GUILESS_MAIN(NumbersTest)
#include "numbers_test.moc"
