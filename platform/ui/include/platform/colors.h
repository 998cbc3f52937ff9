#pragma once
#include <QColor>
#include <cstdint>

namespace platform {

// A colour as 0xRRGGBB. clInvalid is what a point outside a surface reads as;
// it equals no colour that can be shown.
using Color = std::uint32_t;

constexpr Color clBlack = 0x000000;
constexpr Color clMaroon = 0x800000;
constexpr Color clGreen = 0x008000;
constexpr Color clNavy = 0x000080;
constexpr Color clGray = 0x808080;
constexpr Color clSilver = 0xC0C0C0;
constexpr Color clRed = 0xFF0000;
constexpr Color clLime = 0x00FF00;
constexpr Color clYellow = 0xFFFF00;
constexpr Color clBlue = 0x0000FF;
constexpr Color clFuchsia = 0xFF00FF;
constexpr Color clAqua = 0x00FFFF;
constexpr Color clWhite = 0xFFFFFF;
constexpr Color clInvalid = 0xFF000000u;

inline QColor toQColor(Color c) { return QColor::fromRgb((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }
inline Color fromQRgb(unsigned rgb) { return rgb & 0xFFFFFFu; }

} // namespace platform
