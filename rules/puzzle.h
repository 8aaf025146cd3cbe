#pragma once

#include <string>
#include <vector>

// The hidden word of one edition: its letters, cell 1 first.
struct Puzzle {
    enum { EditionCount = 5 };

    std::vector<std::string> letters;  // one Cyrillic capital letter each, UTF-8

    // 1 <= edition <= EditionCount; anything else throws std::out_of_range.
    static Puzzle edition(int edition);
};
