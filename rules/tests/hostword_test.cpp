/*
 * Runs HostWord::check on accepted and refused input, tables of typed text paired with the
 * expected outcome. Accepted words are compared by their joined capitals, refused ones by fault,
 * exact sentence and an empty puzzle.
 */
#include "hostword.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string joined(const Puzzle &puzzle)
{
    std::string word;
    for (const std::string &letter : puzzle.letters)
        word += letter;
    return word;
}

} // namespace

// What the host may type, and the capitals the cells then hold.
TEST(HostWord, TakesRussianLettersInCapitals)
{
    // Between them the rows hold all 33 small letters, ё in the first. Lengths run from 2 to 10,
    // both limits included, and the last row has blanks to trim at each end.
    const std::vector<std::pair<std::string, std::string>> words = {
        {"ёж", "ЁЖ"},
        {"ЁЛКА", "ЁЛКА"},
        {"ПаРоВоЗ", "ПАРОВОЗ"},
        {"абвгдежзий", "АБВГДЕЖЗИЙ"},
        {"клмнопрсту", "КЛМНОПРСТУ"},
        {"фхцчшщъыьэ", "ФХЦЧШЩЪЫЬЭ"},
        {"юя", "ЮЯ"},
        {"  \tкот \n", "КОТ"},
    };
    for (const auto &[typed, capitals] : words) {
        SCOPED_TRACE(typed);
        const HostWord word = HostWord::check(typed);
        ASSERT_TRUE(word.valid()) << word.refusal();
        EXPECT_EQ(joined(word.puzzle()), capitals);
        // Each Russian capital takes two bytes in UTF-8, so "КОТ" is 6 bytes and must give 3
        // cells.
        EXPECT_EQ(word.puzzle().letters.size(), capitals.size() / 2);
        EXPECT_EQ(word.refusal(), "");
    }
}

// Each refusal says why in a sentence; a character that is not a Russian
// letter is named, the first of them when there are several.
TEST(HostWord, RefusesWithTheReason)
{
    using Fault = HostWord::Fault;
    struct Case {
        std::string typed;
        Fault fault;
        std::string refusal;
    };
    // The length rows sit just past the limits: one letter once trimmed, and eleven. The row of
    // eleven letters and a Latin x shows that a foreign character outranks excess length. The
    // stray byte \xff is reported as U+FFFD.
    const std::vector<Case> cases = {
        {"", Fault::TooShort, "Слово слишком короткое: нужно не меньше 2 букв."},
        {"   ", Fault::TooShort, "Слово слишком короткое: нужно не меньше 2 букв."},
        {" я ", Fault::TooShort, "Слово слишком короткое: нужно не меньше 2 букв."},
        {"абвгдежзийк", Fault::TooLong, "Слово слишком длинное: в нём может быть не больше 10 букв."},
        {"коQт", Fault::NotRussianLetter, "Символ «Q» — не русская буква."},
        {"кот7", Fault::NotRussianLetter, "Символ «7» — не русская буква."},
        {"во-от", Fault::NotRussianLetter, "Символ «-» — не русская буква."},
        {"ко т", Fault::NotRussianLetter, "Пробел внутри слова — не русская буква."},
        // The Latin "o" and "e" look like Russian ones.
        {"кoт", Fault::NotRussianLetter, "Символ «o» — не русская буква."},
        {"їжак", Fault::NotRussianLetter, "Символ «ї» — не русская буква."},
        {"абвгдежзийкx", Fault::NotRussianLetter, "Символ «x» — не русская буква."},
        {"к\xffт", Fault::NotRussianLetter, "Символ «\uFFFD» — не русская буква."},
    };
    for (const Case &c : cases) {
        // Names the typed text in a failure, since the rows share the same checks.
        SCOPED_TRACE(c.typed);
        const HostWord word = HostWord::check(c.typed);
        EXPECT_FALSE(word.valid());
        EXPECT_EQ(word.whatIsWrong(), c.fault);
        EXPECT_EQ(word.refusal(), c.refusal);
        EXPECT_TRUE(word.puzzle().letters.empty());
    }
}
