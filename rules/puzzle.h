#pragma once

#include <string>
#include <vector>

// A hidden word: its letters, cell 1 first.
struct Puzzle {
    std::vector<std::string> letters;  // one Cyrillic capital letter each, UTF-8
};
