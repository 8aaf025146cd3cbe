/*
 * Checks the start-up settings of each edition and the desktop ids that go with them. The
 * positions are written out a second time here, so a change to the table in Edition::designed has
 * to be made in both places.
 */
#include "edition.h"

#include "gameicon.h"
#include "unit1.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

// Each edition's window opens at its designed position; there are five.
TEST(EditionWindow, OpensAtItsDesignedPosition)
{
    const std::vector<std::pair<int, QPoint>> designed = {
        {1, {177, 108}}, {2, {177, 108}}, {3, {200, 147}}, {4, {247, 118}}, {5, {269, 54}},
    };
    for (const auto &[number, position] : designed) {
        SCOPED_TRACE(number);
        const Edition edition = Edition::designed(number);
        EXPECT_EQ(edition.number, number);
        puzzleBoard = PuzzleBoard(edition.puzzle);
        // The form is built directly and never shown, so pos() is what its constructor set, with
        // no window placer involved.
        TForm1 form(QPoint(edition.position.x, edition.position.y));
        EXPECT_EQ(form.pos(), position);
    }
    // 0 and 6 are the nearest numbers outside the range; 0 belongs to ownWord() alone.
    EXPECT_THROW(Edition::designed(0), std::out_of_range);
    EXPECT_THROW(Edition::designed(6), std::out_of_range);
}

// The host's own word: no designed place, the game's desktop name alone.
TEST(EditionWindow, OwnWordAsksAndHasNoNumber)
{
    const Edition own = Edition::ownWord();
    EXPECT_TRUE(own.asksWord);
    EXPECT_EQ(own.number, 0);
    EXPECT_EQ(desktopEntryId(0), QStringLiteral(WHEELWORD_APP_ID));
    EXPECT_EQ(desktopEntryId(3), QStringLiteral(WHEELWORD_APP_ID "3"));
    EXPECT_FALSE(Edition::designed(1).asksWord);
}
