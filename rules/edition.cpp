/*
 * Builds the fixed editions from a table of number, word and window corner, and the host's edition
 * with number 0 and an empty puzzle. Numbers outside the table throw.
 */
#include "edition.h"

#include <stdexcept>
#include <string>

Edition Edition::designed(int number)
{
    switch (number) {
    case 1: return {1, {{"П", "Е", "Л", "А", "Р", "Г", "О", "Н", "И", "Я"}}, {177, 108}};
    case 2: return {2, {{"З", "И", "Г", "О", "К", "А", "К", "Т", "У", "С"}}, {177, 108}};
    case 3: return {3, {{"Х", "Л", "О", "Р", "О", "Ф", "И", "Т", "У", "М"}}, {200, 147}};
    case 4: return {4, {{"Б", "Е", "Г", "О", "Н", "И", "Я"}}, {247, 118}};
    case 5: return {5, {{"С", "А", "Н", "С", "Е", "В", "Ь", "Е", "Р", "А"}}, {269, 54}};
    }
    throw std::out_of_range("edition " + std::to_string(number) + " is outside 1 to 5");
}

Edition Edition::ownWord()
{
    // With asksWord set, the zero position is not a place to open at.
    return {0, {}, {}, true};
}
