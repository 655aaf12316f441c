#pragma once
#include <cstdint>

// A colour value: 0x00BBGGRR, red in the low byte.
using TColor = std::int32_t;

// "No colour": what a drag source or a swatch line without colour carries.
inline constexpr TColor clNone = 0x1FFFFFFF;

// The highest value that is a real colour.
inline constexpr TColor clMaxColor = 0xFFFFFF;

// Extended precision used for products and quotients with constants; on
// x86-64 this is the 80-bit x87 format the colour arithmetic is built on.
using Extended = long double;
