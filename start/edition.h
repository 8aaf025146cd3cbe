#pragma once

#include <QPoint>

// What sets one program apart from the others: its puzzle and where its
// window opens.
struct Edition {
    int number = 1;     // 1 to 5
    QPoint position;    // top-left corner of the window's frame on the screen

    // The edition as designed; 1 <= number <= 5, anything else throws
    // std::out_of_range.
    static Edition designed(int number);
};
