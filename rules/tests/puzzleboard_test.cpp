/*
 * Checks the five designed words and how a board uncovers them. Boards are built from
 * Edition::designed, cells are revealed by number, and the result is read back through shownText,
 * where a covered cell shows as "?". The expected groups of equal letters are written out by hand,
 * not worked out from the words.
 */
#include "edition.h"
#include "puzzleboard.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The row as a player sees it, cell 1 first, with a question mark for each covered cell.
std::string word(const PuzzleBoard &board)
{
    std::string shown;
    for (int n = 1; n <= board.size(); ++n)
        shown += board.cell(n).shownText();
    return shown;
}

} // namespace

// Each edition holds its word, all cells covered at the start.
TEST(Edition, EditionsHoldTheirWords)
{
    const std::vector<std::string> words = {"ПЕЛАРГОНИЯ", "ЗИГОКАКТУС", "ХЛОРОФИТУМ", "БЕГОНИЯ", "САНСЕВЬЕРА"};
    for (int e = 1; e <= 5; ++e) {
        PuzzleBoard board(Edition::designed(e).puzzle);
        // Only the fourth word has seven letters; the others have ten.
        EXPECT_EQ(board.size(), e == 4 ? 7 : 10) << "edition " << e;
        EXPECT_EQ(word(board), std::string(board.size(), '?')) << "edition " << e;
        std::string letters;
        for (const std::string &l : Edition::designed(e).puzzle.letters)
            letters += l;
        EXPECT_EQ(letters, words[e - 1]);
    }
    EXPECT_THROW(Edition::designed(0), std::out_of_range);
    EXPECT_THROW(Edition::designed(6), std::out_of_range);
}

// One click on a fresh board: the edition, the cell clicked, and the numbers of the cells that
// must then be open.
struct RevealCase {
    int edition;
    int cell;
    std::set<int> uncovered;
};

// For every cell of every edition: the cells one click uncovers.
TEST(PuzzleBoard, RevealUncoversEveryCellWithTheClickedLetter)
{
    std::vector<RevealCase> cases;
    // The words of editions 1 and 4 repeat no letter, so each click opens just its own cell.
    for (int e : {1, 4})
        for (int n = 1; n <= (e == 4 ? 7 : 10); ++n)
            cases.push_back({e, n, {n}});
    for (int n = 1; n <= 10; ++n) {
        // К stands in cells 5 and 7 of edition 2, and О in cells 3 and 5 of edition 3.
        cases.push_back({2, n, n == 5 || n == 7 ? std::set<int>{5, 7} : std::set<int>{n}});
        cases.push_back({3, n, n == 3 || n == 5 ? std::set<int>{3, 5} : std::set<int>{n}});
    }
    // In САНСЕВЬЕРА the pairs are С in 1 and 4, А in 2 and 10, Е in 5 and 8. A click on 8 expects
    // {5, 8}, a click on 3 just {3}.
    const std::vector<std::set<int>> pairsOf5 = {{1, 4}, {2, 10}, {5, 8}};
    for (int n = 1; n <= 10; ++n) {
        std::set<int> expected{n};
        for (const auto &pair : pairsOf5)
            if (pair.count(n))
                expected = pair;
        cases.push_back({5, n, expected});
    }

    for (const RevealCase &c : cases) {
        SCOPED_TRACE("edition " + std::to_string(c.edition) + ", cell " + std::to_string(c.cell));
        const Puzzle puzzle = Edition::designed(c.edition).puzzle;
        // A new board for each case, because uncovered cells stay uncovered.
        PuzzleBoard board(puzzle);
        std::set<int> got;
        for (const PuzzleCell &cell : board.reveal(c.cell)) {
            got.insert(cell.number);
            EXPECT_EQ(cell.letter, puzzle.letters[c.cell - 1]);
        }
        EXPECT_EQ(got, c.uncovered);
        // Looks at the whole board too, so a cell opened but left out of the returned list is
        // caught.
        for (int m = 1; m <= board.size(); ++m)
            EXPECT_EQ(board.cell(m).shownText(), c.uncovered.count(m) ? puzzle.letters[m - 1] : "?") << "cell " << m;
    }
}

// Uncovering again, or uncovering the whole word, changes nothing further.
TEST(PuzzleBoard, RevealingAgainChangesNothing)
{
    PuzzleBoard board(Edition::designed(5).puzzle);
    board.reveal(10);
    // Cell 2 holds the same А as cell 10, so both are already open, yet reveal still returns the
    // two of them.
    const std::vector<PuzzleCell> again = board.reveal(2);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(word(board), "?А???????А");
    for (int n = 1; n <= 10; ++n)
        board.reveal(n);
    EXPECT_EQ(word(board), "САНСЕВЬЕРА");
    board.reveal(1);
    EXPECT_EQ(word(board), "САНСЕВЬЕРА");
}

// A cell number outside the board is a clear error.
TEST(PuzzleBoard, RefusesCellsOutsideTheBoard)
{
    PuzzleBoard board(Edition::designed(4).puzzle);
    // 8 is the first number past this board's seven cells; 10 would be valid on the other
    // editions' boards.
    for (int n : {0, -1, 8, 10})
        EXPECT_THROW(board.reveal(n), std::out_of_range) << n;
    // The refused calls must leave each cell covered.
    EXPECT_EQ(word(board), "???????");
}
