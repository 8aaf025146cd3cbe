#pragma once

#include <cstddef>

// Where a decode puts its rows: each band of up to Band rows is placed
// (placeRows fills in where libjpeg writes each of its rows, rowBytes wide),
// then handed to rowsReady once libjpeg has written it. Rows are 1 byte a
// pixel for greyscale and 4 (BGRX) for colour. Both are called between
// libjpeg's calls, so they never throw.
enum { Band = 16 };

struct DecodeTarget {
    std::size_t rowBytes; // the most libjpeg may write to a row
    int width;            // the picture's, as the header said
    int height;
    int columns;          // the columns asked of libjpeg
    int shownColumns;
    int rows;             // the shown rows
    bool grayscale;
    int rowsDone;
    int rowsReported;
    void (*placeRows)(void *context, int first, int count, unsigned char **rows);
    void (*rowsReady)(void *context, int first, int count);
    void *context;
};

// Hands the rows libjpeg has written since the last report to rowsReady.
inline void reportRows(DecodeTarget *target)
{
    if (target->rowsDone > target->rowsReported) {
        target->rowsReady(target->context, target->rowsReported, target->rowsDone - target->rowsReported);
        target->rowsReported = target->rowsDone;
    }
}
