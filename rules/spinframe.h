#pragma once

#include <string>

// What one step of a spin shows.
struct SpinFrame {
    std::string message;
    std::string picture;
    bool last = false;  // true on the step that ends the spin
};
