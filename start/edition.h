#pragma once

#include <QPoint>

// What sets one program apart from the others: its puzzle and where its
// window opens.
struct Edition {
    int number = 1;     // 1 to 5; 0 for the host's own word
    QPoint position;    // top-left corner of the window's frame on the screen
    bool asksWord = false;  // the host types the word; the window opens centred

    // The edition as designed; 1 <= number <= 5, anything else throws
    // std::out_of_range.
    static Edition designed(int number);
    // The program that plays a word the host types in.
    static Edition ownWord();
};
