#pragma once
#include <QDialog>
#include <QWidget>
#include <cstdint>

class QLabel;
class QSlider;

// The splash shown while the game builds its windows.
class Tstartscreen : public QWidget {
    Q_OBJECT
public:
    Tstartscreen();
    // Shows itself, paints at once and holds for 1.2 s with events flowing.
    void visaloggo();

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The help window: how to play.
class THelpme : public QDialog {
    Q_OBJECT
public:
    explicit THelpme(QWidget* parent = nullptr);
};

// The about box: the game's name, edition and credits. Opens beside the game.
class TAboutme : public QDialog {
    Q_OBJECT
public:
    explicit TAboutme(QWidget* parent = nullptr);
};

// The custom-speed dialog: a slider from 1 to 20.
class Tspeedin : public QDialog {
    Q_OBJECT
public:
    explicit Tspeedin(QWidget* parent = nullptr);

    // Sets the slider (held within 1..20) and the number shown (not limited).
    void prepare(std::int8_t userSpeed);
    void updatera();
    QSlider* SpinEdit1;
    QLabel* l1;
    QLabel* speed;

    static QString comment(int position);

protected:
    void done(int result) override;

private:
    std::int8_t lastTrackPos_ = 0;
};

// The windows every part of the game reaches.
extern class TForm1* Form1;
extern THelpme* Helpme;
extern TAboutme* Aboutme;
extern Tspeedin* speedin;
