#pragma once

#include <array>

// What is printed on one sector of the painted wheel, and the file that shows
// the wheel resting on it.
struct WheelFace {
    const char *label;     // UTF-8, as printed on the sector
    const char *fileName;  // picture file name without ".jpg"
    unsigned colour;       // 0xRRGGBB, the sector's paint
};

// The sectors in the order in which they stand round the wheel, clockwise as
// seen on screen; position 0 is the + sector.
inline constexpr std::array<WheelFace, 16> wheelFaces{{
    {"+", "plus", 0x14a046},
    {"120", "120", 0x1f4fc4},
    {"30", "30", 0xc8142d},
    {"П", "p", 0xf2b411},
    {"50", "50", 0xc8142d},
    {"110", "110", 0x1f4fc4},
    {"70", "70", 0xc8142d},
    {"Б", "b", 0x141418},
    {"20", "20", 0xc8142d},
    {"100", "100", 0x1f4fc4},
    {"40", "40", 0xc8142d},
    {"0", "0", 0x5a5f6e},
    {"60", "60", 0xc8142d},
    {"90", "90", 0x1f4fc4},
    {"10", "10", 0xc8142d},
    {"80", "80", 0x1f4fc4},
}};
