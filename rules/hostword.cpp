/*
 * Turns the text a host typed into either a word of capital letters or a fault with its Russian
 * explanation. The bytes are decoded to code points, blanks are trimmed at both ends, and each
 * remaining point is mapped to a capital and encoded again. The first point without a capital ends
 * the check at once, so length is judged only for text made wholly of Russian letters.
 */
#include "hostword.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace {

// The code points of UTF-8 text; a malformed byte stands as U+FFFD.
std::vector<char32_t> decoded(const std::string &text)
{
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The top bits of the lead byte give the sequence length; 0 marks a byte that cannot start
        // one. For "к", bytes D0 BA, the length is 2 and the point grows from 0x10 to 0x43A.
        const int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xe ? 3 : (byte >> 3) == 0x1e ? 4 : 0;
        char32_t point = length == 1 ? byte : length == 2 ? byte & 0x1f : length == 3 ? byte & 0x0f : byte & 0x07;
        bool wellFormed = length > 0 && i + length <= text.size();
        for (int k = 1; wellFormed && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            wellFormed = (next >> 6) == 0x2;
            point = (point << 6) | (next & 0x3f);
        }
        points.push_back(wellFormed ? point : U'\uFFFD');
        // After a malformed byte only that byte is skipped, so what follows is still read:
        // "к\xffт" gives three points, the middle one U+FFFD.
        i += wellFormed ? length : 1;
    }
    return points;
}

std::string encoded(char32_t point)
{
    std::string text;
    if (point < 0x80) {
        text += char(point);
    } else if (point < 0x800) {
        text += char(0xc0 | (point >> 6));
        text += char(0x80 | (point & 0x3f));
    } else if (point < 0x10000) {
        text += char(0xe0 | (point >> 12));
        text += char(0x80 | ((point >> 6) & 0x3f));
        text += char(0x80 | (point & 0x3f));
    } else {
        text += char(0xf0 | (point >> 18));
        text += char(0x80 | ((point >> 12) & 0x3f));
        text += char(0x80 | ((point >> 6) & 0x3f));
        text += char(0x80 | (point & 0x3f));
    }
    return text;
}

// The capital of a Russian letter, or nothing for any other character.
std::optional<char32_t> russianCapital(char32_t point)
{
    if (point >= U'А' && point <= U'Я')
        return point;
    // Small and capital letters run in the same order, 32 code points apart. Ё and ё lie outside
    // both runs and need the test below.
    if (point >= U'а' && point <= U'я')
        return point - (U'а' - U'А');
    if (point == U'Ё' || point == U'ё')
        return U'Ё';
    return std::nullopt;
}

bool isSpace(char32_t point)
{
    return point == U' ' || point == U'\t' || point == U'\n' || point == U'\r' || point == U'\v' || point == U'\f'
        || point == U'\u00a0';
}

// After "меньше" and "больше" the count takes "букв" whatever it is.
std::string letters(int count)
{
    return std::to_string(count) + " букв";
}

} // namespace

HostWord HostWord::check(const std::string &typed)
{
    std::vector<char32_t> points = decoded(typed);
    while (!points.empty() && isSpace(points.back()))
        points.pop_back();
    std::size_t first = 0;
    while (first < points.size() && isSpace(points[first]))
        ++first;

    // Starts as TooShort with no letters, so the early return below leaves the puzzle empty.
    HostWord result;
    std::vector<std::string> capitals;
    for (std::size_t i = first; i < points.size(); ++i) {
        const std::optional<char32_t> capital = russianCapital(points[i]);
        if (!capital) {
            result.fault = Fault::NotRussianLetter;
            result.bad = encoded(points[i]);
            return result;
        }
        capitals.push_back(encoded(*capital));
    }
    const int count = int(capitals.size());
    if (count < MinLetters)
        result.fault = Fault::TooShort;
    else if (count > MaxLetters)
        result.fault = Fault::TooLong;
    else {
        result.fault = Fault::None;
        // Letters are stored on this branch alone, which keeps puzzle() empty for a refused word.
        result.word.letters = std::move(capitals);
    }
    return result;
}

std::string HostWord::refusal() const
{
    switch (fault) {
    case Fault::None:
        return {};
    case Fault::TooShort:
        return "Слово слишком короткое: нужно не меньше " + letters(MinLetters) + ".";
    case Fault::TooLong:
        return "Слово слишком длинное: в нём может быть не больше " + letters(MaxLetters) + ".";
    case Fault::NotRussianLetter:
        // A blank between the quotation marks would be invisible, so it gets its own sentence.
        if (bad == " " || bad == "\t" || bad == "\u00a0")
            return "Пробел внутри слова — не русская буква.";
        return "Символ «" + bad + "» — не русская буква.";
    }
    return {};
}
