#pragma once
#include "side_window.h"

#include "platform/graphic_controls.h"
#include "platform/media_player.h"

#include <cstdint>

class QSlider;

// The custom-speed dialog: a slider from 1 to 20 with a comment for each
// pair of positions. Whichever way it closes, the position is kept in
// GameState::chosenSpeed.
class Tspeedin : public SideWindow {
    Q_OBJECT
public:
    // Opens its sound device; when that fails the error has been shown and
    // StartupFailed is thrown.
    explicit Tspeedin(QWidget* parent = nullptr);

    platform::Label* l1;
    QSlider* SpinEdit1;
    platform::Label* speed;
    platform::Picture* speedok;
    platform::Picture* speedok_a; // OK held down
    platform::MediaPlayer speedljud;

    // The last position the dialog reacted to; 0 until the first.
    std::int8_t lastTrackPos = 0;

    // Before showing: the slider at `userSpeed` (held within its range,
    // silently), the number as it is, the scale in the comment line.
    void prepare(std::int8_t userSpeed);
    void updatera(); // the slider reports a position
    void inputok();  // OK
    void aktivera();
    void avaktivera();
    void spara();    // every close

    static QString comment(int position);
    static const QString scale;

protected:
    void done(int result) override;
};
