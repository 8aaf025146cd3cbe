#pragma once

#include <string_view>

// One sector of the wheel: the picture that shows the wheel resting on it,
// the status text shown while the wheel is on it, and how it is painted.
struct WheelSector {
    std::string_view picture;  // relative path, "baraban/<name>.jpg"
    std::string_view message;
    std::string_view label;    // UTF-8, as printed on the sector
    unsigned colour;           // 0xRRGGBB, the sector's paint

    // The picture's file name, "<name>.jpg".
    constexpr std::string_view fileName() const { return picture.substr(picture.rfind('/') + 1); }
};
