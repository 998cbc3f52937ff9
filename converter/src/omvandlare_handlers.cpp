#include "omvandlare.h"
#include "conversion.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <platform/colors.h>
#include <platform/numbers.h>

using namespace platform;

namespace {

const QString blank = QStringLiteral(" ");

// One direction of a pair: the list's text, the captions of the two unit
// labels and the colours of the input and output fields. Each pair's first
// item comes first.
struct DirectionRow {
    const char* pair;
    const char* listText;
    const char* input;
    const char* output;
    Color inputColor;
    Color outputColor;
};

const DirectionRow directionRows[] = {
    {"1", "Fahrenheit", "F", "C", clAqua, clLime},
    {"1", "Celsius", "C", "F", clLime, clAqua},
    {"2", "Miles", "M", "Km", clLime, clAqua},
    {"2", "Kilometer", "Km", "M", clAqua, clLime},
    {"3", "Tum", "Tum", "Cm", clLime, clAqua},
    {"3", "Cm", "Cm", "Tum", clAqua, clLime},
};

const DirectionRow* findRow(const QString& pair, const QString& listText)
{
    for (const DirectionRow& row : directionRows) {
        if (pair == QLatin1String(row.pair) && listText == QLatin1String(row.listText))
            return &row;
    }
    return nullptr;
}

void setFieldColor(QLineEdit* field, Color color)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, toQColor(color));
    field->setPalette(palette);
}

} // namespace

QComboBox* TForm1::listOfPair() const
{
    const QString pair = val->text();
    if (pair == QLatin1String("1"))
        return val1;
    if (pair == QLatin1String("2"))
        return val2;
    if (pair == QLatin1String("3"))
        return val3;
    return nullptr;
}

void TForm1::valChange()
{
    Celsius->setText(blank);
    Fh->setText(blank);
    val1->hide();
    val2->hide();
    val3->hide();
    bubbla4->hide();
    if (heroState())
        bubbla7->show();

    if (QComboBox* list = listOfPair()) {
        LF->show();
        LC->show();
        Omvandla->show();
        skriv->show();
        Fh->show();
        Celsius->show();
        list->show();
        // The pair's first direction, whatever the list shows; the colours stay.
        const DirectionRow* first = findRow(val->text(), list->itemText(0));
        LF->setCaption(QLatin1String(first->input));
        LC->setCaption(QLatin1String(first->output));
        bubbla1->show();
    } else {
        bubbla4->show();
    }
    if (bubbla4->visible())
        surgris->show();
}

void TForm1::valch()
{
    Celsius->setText(blank);
    Fh->setText(blank);
    QComboBox* list = listOfPair();
    if (!list)
        return;
    // A typed text that is none of the list's items changes nothing more.
    if (const DirectionRow* row = findRow(val->text(), list->currentText())) {
        LF->setCaption(QLatin1String(row->input));
        LC->setCaption(QLatin1String(row->output));
        setFieldColor(Fh, row->inputColor);
        setFieldColor(Celsius, row->outputColor);
    }
}

void TForm1::FhClick()
{
    Celsius->setText(blank);
    if (heroState())
        bubbla7->show();
}

void TForm1::FhEnter()
{
    bubbla6->hide();
    bubbla2->hide();
    surgris->hide();
    Celsius->setText(blank);
    if (heroState()) {
        Celsius->setText(QStringLiteral("????"));
        bubbla7->show();
    }

    const QString text = Fh->text();
    // An emptied input has nothing to convert and nothing to warn about.
    if (text.isEmpty())
        return;
    const QChar separator = decimalSeparator();
    if (text.front() == QLatin1Char(' '))
        bubbla6->show();
    if (!acceptedFirstCharacter(text.front(), separator)) {
        bubbla2->show();
        surgris->show();
        return;
    }
    const auto direction = directionOf(val->text(), LF->caption());
    if (!direction)
        return;

    inputValue = toSingle(textToFloat(text, separator));
    resultValue = toSingle(convert(*direction, inputValue));
    resultText = shownResult(floatToText(resultValue, 15, separator));
    if (!heroState())
        Celsius->setText(resultText);
    else
        Celsius->setText(QStringLiteral("????"));
}

void TForm1::Om1Click() { Om->show(); }

void TForm1::OmClick()
{
    // Hiding the focused memo would pass the focus on to the next control
    // and set off its entry handler; leave the focus with the window.
    if (Om->hasFocus())
        surface().setFocus();
    Om->hide();
}

void TForm1::becomeHero()
{
    surfgris->hide();
    surgris->hide();
    stalgris->show();
}

void TForm1::surfgrisClick() { becomeHero(); }
void TForm1::surgrisClick() { becomeHero(); }

void TForm1::stalgrisClick()
{
    bubbla7->hide();
    surfgris->show();
    surgris->hide();
    stalgris->hide();
}
