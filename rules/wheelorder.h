#pragma once

#include "wheelsector.h"

#include <array>

// The sixteen sectors in the order in which they stand round the wheel,
// clockwise as seen on screen. A spin walks this table from position 0
// upwards and wraps after 15. The build paints one picture for each.
inline constexpr std::array<WheelSector, 16> wheelOrder{{
    {"baraban/plus.jpg", "Какую букву открыть?", "+", 0x14a046},
    {"baraban/120.jpg", "120", "120", 0x1f4fc4},
    {"baraban/30.jpg", "30", "30", 0xc8142d},
    {"baraban/p.jpg", "120 или ПРИЗ?", "П", 0xf2b411},
    {"baraban/50.jpg", "50", "50", 0xc8142d},
    {"baraban/110.jpg", "110", "110", 0x1f4fc4},
    {"baraban/70.jpg", "70", "70", 0xc8142d},
    {"baraban/b.jpg", "Вы банкрот!", "Б", 0x141418},
    {"baraban/20.jpg", "20", "20", 0xc8142d},
    {"baraban/100.jpg", "100", "100", 0x1f4fc4},
    {"baraban/40.jpg", "40", "40", 0xc8142d},
    {"baraban/0.jpg", "Переход хода!", "0", 0x5a5f6e},
    {"baraban/60.jpg", "60", "60", 0xc8142d},
    {"baraban/90.jpg", "90", "90", 0x1f4fc4},
    {"baraban/10.jpg", "10", "10", 0xc8142d},
    {"baraban/80.jpg", "80", "80", 0x1f4fc4},
}};
