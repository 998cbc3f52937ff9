#pragma once

enum class PadDirection { None, Left, Right, Up, Down };

// A pad's left stick read as the four steering directions: nothing while it
// rests within the dead zone (half its travel), else the way of the axis
// pushed further. A direction is reported once, when it is reached.
class PadStick {
public:
    static constexpr int kDeadZone = 16384;

    // Takes one axis's new position (SDL's -32768 to 32767, y grows
    // downwards). Returns the direction the stick has just turned to, None
    // when there is nothing new to steer.
    PadDirection move(bool horizontal, int value);

private:
    PadDirection pointing() const;

    int x_ = 0;
    int y_ = 0;
    PadDirection held_ = PadDirection::None;
};
