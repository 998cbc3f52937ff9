#pragma once
#include "platform/form.h"
#include "platform/graphic_controls.h"
#include "platform/timer.h"

#include <array>
#include <cstdint>

class QPushButton;

// The game window: a cabinet with four holes, monsters that pop up on nine
// fixed timers, a score line and the final rating. One game per run.
class Tspel : public platform::Form {
    Q_OBJECT
public:
    explicit Tspel(QWidget* parent = nullptr);

    // Controls, in drawing order.
    platform::Picture* ff;
    platform::Label* Label1; // score line
    platform::Label* Label2; // instruction, then the rating
    platform::Picture* Image1;
    platform::Picture* Image2;
    platform::Picture* Image3;
    platform::Picture* Image4;
    platform::Label* Label3; // credit
    // Only Button2 (Start) is ever shown; the others exist for their handlers.
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button5;

    platform::Timer* Timer1;
    platform::Timer* Timer2;
    platform::Timer* Timer3;
    platform::Timer* Timer4;
    platform::Timer* Timer5;
    platform::Timer* Timer6;
    platform::Timer* Timer7;
    platform::Timer* Timer8;
    platform::Timer* slut;

    std::int32_t score = 0;
    std::array<std::int32_t, 6> ratingLimits{};

    // Before Start no monster is shown; once the game is over none is shown
    // again. Outside play the timers that still run would only repeat what
    // they did, so they rest.
    enum class Phase { waiting, playing, over };
    Phase phase = Phase::waiting;

    void Button2Click();
    // Monster clicks; each is shared with one hidden button.
    void Button1Click(); // Image1
    void Button4Click(); // Image2
    void Button5Click(); // Image3
    void Button3Click(); // Image4

    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    void Timer4Timer();
    void Timer5Timer();
    void Timer6Timer();
    void Timer7Timer();
    void Timer8Timer();
    void slutTimer();

private:
    platform::Label* makeLabel(int x, int y, platform::Color background, platform::Color text, const QFont& font);
    platform::Picture* makeMonster(const QRect& place, std::function<QImage(qreal)> render, void (Tspel::*click)());
    QPushButton* makeButton(int x, int y, int w, int h, void (Tspel::*click)());
    platform::Timer* makeTimer(int intervalMs, void (Tspel::*tick)());
    void scored(platform::Picture* hit, platform::Picture* partner);
};
