#pragma once

#include "puzzle.h"

// What sets one program apart from the others: the word it hides and where
// its window opens.
struct Edition {
    enum { DesignedCount = 5 };

    // The top-left corner of the window's frame on the screen, in pixels.
    struct Position {
        int x = 0;
        int y = 0;
    };

    int number = 0;         // 1 to DesignedCount; 0 for the host's own word
    Puzzle puzzle;          // empty when the host types the word
    Position position;
    bool asksWord = false;  // the host types the word; the window opens centred

    // The edition as designed; 1 <= number <= DesignedCount, anything else
    // throws std::out_of_range.
    static Edition designed(int number);
    // The program that plays a word the host types in.
    static Edition ownWord();
};
