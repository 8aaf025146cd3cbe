#pragma once

#include <string_view>

// One sector of the wheel: the picture that shows the wheel resting on it and
// the status text shown while the wheel is on it.
struct WheelSector {
    std::string_view picture;  // relative path, "baraban/<name>.jpg"
    std::string_view message;
};
