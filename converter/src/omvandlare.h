#pragma once
#include <platform/form.h>
#include <platform/graphic_controls.h>
#include <platform/menu.h>

#include <QString>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Rorovirivar's only window: the unit pair in the yellow field, the direction
// list, the input and output fields, and the pig with its speech bubbles.
class TForm1 : public platform::Form {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    // Pictures and labels, in drawing order.
    platform::Picture* surfgris;
    platform::Picture* bubbla1;
    platform::Label* skriv;
    platform::Label* LF;
    platform::Label* LC;
    platform::Picture* sol;
    platform::Picture* surgris;
    platform::Picture* stalgris;
    platform::Picture* bubbla;
    platform::Picture* bubbla2;
    platform::Picture* bubbla4;
    platform::Picture* bubbla6;
    platform::Picture* bubbla7;

    // Windowed controls, in tab order.
    QLineEdit* val;
    QLineEdit* Fh;
    QLineEdit* Celsius;
    QPushButton* Omvandla;
    QComboBox* val1;
    QComboBox* val2;
    QComboBox* val3;
    QPushButton* Avsluta;
    QPlainTextEdit* Om;

    platform::MainMenu MainMenu1;
    platform::MenuItem* Hjlp1;
    platform::MenuItem* Om1;

    // The last conversion; nothing else reads them.
    float inputValue = 0;
    float resultValue = 0;
    QString resultText;

    // Conversion.
    void valChange();
    void valch();
    void FhClick();
    void FhEnter();
    // Pig and memo.
    void Om1Click();
    void OmClick();
    void surfgrisClick();
    void surgrisClick();
    void stalgrisClick();

private:
    void createPictures();
    void namePictures();
    void createConversionControls();
    void createMenuAndMemo();
    void connectHandlers();
    // The hero state is the hero picture on show.
    bool heroState() const { return stalgris->visible(); }
    // The direction list of the pair in `val`; null for any other text.
    QComboBox* listOfPair() const;
    void becomeHero();

    bool startupFocusSeen_ = false;
};
