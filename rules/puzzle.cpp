/*
 * Maps the numbers 1 to 5 to fixed words, each split into one UTF-8 string per letter, and throws
 * std::out_of_range for a different number.
 */
#include "puzzle.h"

#include <stdexcept>

Puzzle Puzzle::edition(int edition)
{
    switch (edition) {
    case 1: return {{"П", "Е", "Л", "А", "Р", "Г", "О", "Н", "И", "Я"}};
    case 2: return {{"З", "И", "Г", "О", "К", "А", "К", "Т", "У", "С"}};
    case 3: return {{"Х", "Л", "О", "Р", "О", "Ф", "И", "Т", "У", "М"}};
    case 4: return {{"Б", "Е", "Г", "О", "Н", "И", "Я"}};
    case 5: return {{"С", "А", "Н", "С", "Е", "В", "Ь", "Е", "Р", "А"}};
    }
    throw std::out_of_range("there is no puzzle edition " + std::to_string(edition));
}
