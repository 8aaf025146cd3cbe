// The floor for the CPU of a spin step on X11: the least X11 client that
// shows the sector pictures one after another as a spin does, with no
// toolkit. A 972 × 721 window; a click starts 20 steps, 100 ms apart on the
// monotonic clock; each step reads the next sector file and decodes the part
// the window shows with libjpeg straight into a MIT-SHM image, then puts that
// on the window with XShmPutImage. No status line, no cells, no button.
//
//   wheelword_minimal_x11 (run in the folder that holds "baraban")
#include "shownpartdecoder.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <string>

#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

constexpr int Steps = 20;
constexpr long StepNs = 100'000'000;

const char *const Sectors[] = {"plus", "120", "30", "p", "50", "110", "70", "b", "20", "100", "40", "0", "60", "90", "10", "80"};

timespec now()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t;
}

long nsUntil(const timespec &deadline)
{
    const timespec t = now();
    return (deadline.tv_sec - t.tv_sec) * 1'000'000'000L + (deadline.tv_nsec - t.tv_nsec);
}

timespec later(timespec t, long ns)
{
    t.tv_nsec += ns;
    t.tv_sec += t.tv_nsec / 1'000'000'000L;
    t.tv_nsec %= 1'000'000'000L;
    return t;
}

class ShmWindow {
public:
    ShmWindow()
    {
        display = XOpenDisplay(nullptr);
        if (!display)
            throw std::runtime_error("cannot open the X display");
        if (!XShmQueryExtension(display))
            throw std::runtime_error("the X server has no MIT-SHM extension");
        const int screen = DefaultScreen(display);
        Visual *visual = DefaultVisual(display, screen);
        const int depth = DefaultDepth(display, screen);
        if (depth != 24 && depth != 32)
            throw std::runtime_error("the screen is not 24-bit");
        window = XCreateSimpleWindow(display, RootWindow(display, screen), 177, 108, ShownPartDecoder::WindowWidth,
                                     ShownPartDecoder::WindowHeight, 0, 0, BlackPixel(display, screen));
        XStoreName(display, window, "Floor");
        XSelectInput(display, window, ExposureMask | ButtonPressMask);
        completionEvent = XShmGetEventBase(display) + ShmCompletion;
        gc = XCreateGC(display, window, 0, nullptr);

        image = XShmCreateImage(display, visual, unsigned(depth), ZPixmap, nullptr, &segment, ShownPartDecoder::RowPixels,
                                ShownPartDecoder::WindowHeight);
        if (!image || image->bits_per_pixel != 32)
            throw std::runtime_error("no 32-bit MIT-SHM image");
        segment.shmid = shmget(IPC_PRIVATE, std::size_t(image->bytes_per_line) * image->height, IPC_CREAT | 0600);
        if (segment.shmid < 0)
            throw std::runtime_error("no shared memory");
        segment.shmaddr = image->data = static_cast<char *>(shmat(segment.shmid, nullptr, 0));
        segment.readOnly = False;
        XShmAttach(display, &segment);
        XSync(display, False);
        // Gone once both ends have let go, even if this process is killed.
        shmctl(segment.shmid, IPC_RMID, nullptr);
        XMapWindow(display, window);
        XFlush(display);
    }

    // Serves the window until the server goes away.
    [[noreturn]] void run()
    {
        int stepsLeft = 0;
        timespec deadline {};
        for (;;) {
            while (XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type == completionEvent)
                    putPending = false;
                else if (event.type == Expose && event.xexpose.count == 0)
                    put();
                else if (event.type == ButtonPress && stepsLeft == 0) {
                    stepsLeft = Steps;
                    deadline = later(now(), StepNs);
                }
            }
            if (stepsLeft > 0 && nsUntil(deadline) <= 0) {
                step();
                --stepsLeft;
                deadline = later(deadline, StepNs);
                continue;
            }
            pollfd fd {ConnectionNumber(display), POLLIN, 0};
            const long left = stepsLeft > 0 ? nsUntil(deadline) : -1;
            const timespec wait {left / 1'000'000'000L, left % 1'000'000'000L};
            if (ppoll(&fd, 1, left >= 0 ? &wait : nullptr, nullptr) < 0 && errno != EINTR)
                throw std::runtime_error("poll failed");
            if (fd.revents & (POLLHUP | POLLERR))
                throw std::runtime_error("the X server went away");
        }
    }

private:
    void step()
    {
        // The server may still be reading the last picture out of the image.
        while (putPending) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == completionEvent)
                putPending = false;
        }
        const std::string path = std::string("baraban/") + Sectors[next++ % 16] + ".jpg";
        try {
            shown = decoder.decode(path, reinterpret_cast<unsigned char *>(image->data), std::size_t(image->bytes_per_line));
        } catch (const std::exception &e) {
            std::fprintf(stderr, "wheelword_minimal_x11: %s\n", e.what());
            shown = {};
        }
        put();
    }

    void put()
    {
        if (shown.width == 0 && next == 0)
            step(); // the first picture, on the first expose
        if (shown.width == 0 || putPending)
            return;
        XShmPutImage(display, window, gc, image, 0, 0, 0, 0, unsigned(shown.width), unsigned(shown.height), True);
        putPending = true;
        XFlush(display);
    }

    Display *display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    XImage *image = nullptr;
    XShmSegmentInfo segment {};
    int completionEvent = 0;
    bool putPending = false;
    ShownPartDecoder decoder;
    ShownPartDecoder::Shown shown;
    unsigned next = 0;
};

} // namespace

int main()
{
    try {
        ShmWindow window;
        window.run();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "wheelword_minimal_x11: %s\n", e.what());
        return 1;
    }
}
