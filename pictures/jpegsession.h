#pragma once

#include "decodetarget.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio> // before jpeglib.h, which needs FILE

#include <jpeglib.h>

// One libjpeg decompressor under the picture caps (jpegcaps.h), and the two
// things done with it: read a header, decode the shown rows into a target.
//
// Everything between setjmp and libjpeg lives in these plain functions:
// libjpeg's error_exit jumps back into them, so they hold no object with a
// destructor, and the C++ caller turns the message code into an exception
// or a draw error.
namespace JpegSession {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool dataEndedEarly; // libjpeg ran out of data and filled in grey
};

// The work of a picture whose every scan is read before its first row, as
// libjpeg comes to it (see JpegCaps::MaxScanWork).
struct ScanLimit {
    jpeg_progress_mgr base;
    bool countWork;
    int scansCounted;
    std::uint64_t scanWork;
    const unsigned char *data;
    std::uint64_t size;
};

// It lives in the C++ caller's frame, so nothing the setjmp functions change
// is a local of theirs, and it has no destructor.
struct Session {
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    ScanLimit scanLimit;
};

struct HeaderFacts {
    int width;
    int height;
    bool grayscale;
    bool progressive;
};

// Both return 0, or libjpeg's message code when it gave up; session starts
// zeroed and is used once.
int readHeader(Session *session, const unsigned char *data, unsigned long size, HeaderFacts *facts);
// Decodes the target's shown rows and columns; the rows written before a
// failure stay, and target->rowsDone says how many.
int decodeImage(Session *session, const unsigned char *data, unsigned long size, DecodeTarget *target);

} // namespace JpegSession
