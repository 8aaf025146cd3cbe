#pragma once

#include "wheelsector.h"

#include <array>

// The sixteen sectors in the order in which they stand round the wheel.
// A spin walks this table from position 0 upwards and wraps after 15.
inline constexpr std::array<WheelSector, 16> wheelOrder{{
    {"baraban/plus.jpg", "Какую букву открыть?"},
    {"baraban/120.jpg", "120"},
    {"baraban/30.jpg", "30"},
    {"baraban/p.jpg", "120 или ПРИЗ?"},
    {"baraban/50.jpg", "50"},
    {"baraban/110.jpg", "110"},
    {"baraban/70.jpg", "70"},
    {"baraban/b.jpg", "Вы банкрот!"},
    {"baraban/20.jpg", "20"},
    {"baraban/100.jpg", "100"},
    {"baraban/40.jpg", "40"},
    {"baraban/0.jpg", "Переход хода!"},
    {"baraban/60.jpg", "60"},
    {"baraban/90.jpg", "90"},
    {"baraban/10.jpg", "10"},
    {"baraban/80.jpg", "80"},
}};
