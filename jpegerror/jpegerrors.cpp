/*
 * Turns libjpeg's fatal errors into a return value: runGuarded sets the jump point, and jumpBack,
 * called from inside libjpeg, lands there.
 */
#include "jpegerrors.h"

#include <jerror.h>

static_assert(std::is_standard_layout_v<JpegErrors>, "libjpeg's callbacks cast jpeg_error_mgr back to JpegErrors");

JpegErrors::JpegErrors()
{
    jpeg_std_error(&base);
    base.error_exit = jumpBack;
    base.emit_message = countWarning;
    base.output_message = printNothing;
}

int JpegErrors::runGuarded(void (*work)(void *), void *context)
{
    // setjmp gives 0 when set and 1 after jumpBack, when msg_code still names the failure.
    if (setjmp(jump))
        return base.msg_code;
    work(context);
    return 0;
}

void JpegErrors::jumpBack(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<JpegErrors *>(cinfo->err)->jump, 1);
}

void JpegErrors::countWarning(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return; // trace messages
    // Replacing libjpeg's own emit_message also replaces its counting.
    ++cinfo->err->num_warnings;
    if (cinfo->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<JpegErrors *>(cinfo->err)->endedEarly = true;
}

void JpegErrors::printNothing(j_common_ptr) {}
