#pragma once

// Where the row of letter cells stands in the scene, in pixels at scale 1:
// the window puts its cells there and the board picture its tiles under them.
struct CellRow {
    enum { Count = 10, FirstLeft = 80, Pitch = 72, Top = 88, Width = 65, Height = 81 };

    // The left edge of cell 1 <= n <= Count.
    static constexpr int left(int n) { return FirstLeft + Pitch * (n - 1); }
};
