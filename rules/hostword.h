#pragma once

#include "puzzle.h"

#include <string>

// A word the host types in for the game to hide: 2 to 10 Russian letters,
// either case, Ё included, spaces round it dropped. The board holds it in
// capitals.
class HostWord {
public:
    enum { MinLetters = 2, MaxLetters = 10 };
    enum class Fault { None, TooShort, TooLong, NotRussianLetter };

    // typed is UTF-8, as the host typed it.
    static HostWord check(const std::string &typed);

    bool valid() const { return fault == Fault::None; }
    Fault whatIsWrong() const { return fault; }
    // The first character that is not a Russian letter, UTF-8; empty unless
    // that is the fault.
    const std::string &badCharacter() const { return bad; }
    // Why the word is refused, as one Russian sentence; empty when valid.
    std::string refusal() const;
    // The word's letters in capitals, cell 1 first; empty unless valid.
    const Puzzle &puzzle() const { return word; }

private:
    Fault fault = Fault::TooShort;
    std::string bad;
    Puzzle word;
};
