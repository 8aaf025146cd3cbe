/*
 * Supplies the start-up settings for the numbered editions from a fixed table, and for the host's
 * own word.
 */
#include "edition.h"

#include <array>
#include <stdexcept>
#include <string>

Edition Edition::designed(int number)
{
    static constexpr std::array<QPoint, 5> positions = {{{177, 108}, {177, 108}, {200, 147}, {247, 118}, {269, 54}}};
    if (number < 1 || number > int(positions.size()))
        throw std::out_of_range("edition " + std::to_string(number) + " is outside 1 to 5");
    // Editions count from 1: edition 3 takes positions[2], (200, 147).
    return {number, positions[number - 1]};
}

Edition Edition::ownWord()
{
    return {0, QPoint(), true};
}
