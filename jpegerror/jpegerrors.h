#pragma once

#include <csetjmp>
#include <cstdio> // before jpeglib.h, which needs FILE
#include <type_traits>

#include <jpeglib.h>

// libjpeg's error manager for this program: a fatal error ends the work that
// run() started and run() returns its message code; warnings are counted,
// never printed. Set cinfo.err = errors.manager() on a zeroed cinfo, and
// destroy the cinfo after run() whatever it returned.
class JpegErrors
{
public:
    JpegErrors();
    JpegErrors(const JpegErrors &) = delete;
    JpegErrors &operator=(const JpegErrors &) = delete;

    jpeg_error_mgr *manager() { return &base; }

    // Runs work(), which calls libjpeg; returns 0, or libjpeg's message code
    // when it gave up. libjpeg jumps out of work, so work holds no object
    // with a destructor and throws nothing: callers throw after run().
    template <typename Work>
    int run(Work &&work)
    {
        return runGuarded([](void *context) { (*static_cast<std::remove_reference_t<Work> *>(context))(); }, &work);
    }

    int warnings() const { return int(base.num_warnings); }
    // libjpeg ran out of data (JWRN_JPEG_EOF) and made up the rest as grey.
    bool dataEndedEarly() const { return endedEarly; }

private:
    int runGuarded(void (*work)(void *), void *context);
    static void jumpBack(j_common_ptr cinfo);
    static void countWarning(j_common_ptr cinfo, int level);
    static void printNothing(j_common_ptr cinfo);

    jpeg_error_mgr base; // first: libjpeg's callbacks find the rest from it
    std::jmp_buf jump;
    bool endedEarly = false;
};
