/*
 * Stores each axis as it arrives and compares the resulting direction with the last one held.
 */
#include "pad_stick.h"

#include <cstdlib>

PadDirection PadStick::pointing() const
{
    const int ax = std::abs(x_);
    const int ay = std::abs(y_);
    if (ax < kDeadZone && ay < kDeadZone)
        return PadDirection::None;
    if (ax >= ay)
        return x_ < 0 ? PadDirection::Left : PadDirection::Right;
    return y_ < 0 ? PadDirection::Up : PadDirection::Down;
}

PadDirection PadStick::move(bool horizontal, int value)
{
    (horizontal ? x_ : y_) = value;
    const PadDirection now = pointing();
    if (now == held_)
        return PadDirection::None;
    // None is stored too, so the same direction is reported again after the stick has been at
    // rest.
    held_ = now;
    return now;
}
