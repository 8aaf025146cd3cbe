// The floor for the CPU of a spin step on X11: the least X11 client that
// shows the sector pictures one after another as a spin does, with no
// toolkit. A 972 × 721 window; a click starts 20 steps, 100 ms apart on the
// monotonic clock; each step reads the next sector file and decodes the part
// the window shows with libjpeg straight into a MIT-SHM image, then puts that
// on the window with XShmPutImage. No status line, no cells, no button.
// With --full-screen, the window takes the whole screen and the 972 × 721
// scene is scaled to the largest size that fits, centred: each step decodes
// the picture, scales it with pixman's bilinear filter into the MIT-SHM image
// and puts the picture's part of it.
//
//   wheelword_minimal_x11 [--full-screen] (run in the folder that holds "baraban")
#include "shownpartdecoder.h"

#include <pixman.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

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
    explicit ShmWindow(bool fullScreen)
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
        if (fullScreen) {
            width = DisplayWidth(display, screen);
            height = DisplayHeight(display, screen);
            const double sceneWidth = ShownPartDecoder::WindowWidth, sceneHeight = ShownPartDecoder::WindowHeight;
            scale = std::min(width / sceneWidth, height / sceneHeight);
            sceneX = int(std::lround((width - sceneWidth * scale) / 2));
            sceneY = int(std::lround((height - sceneHeight * scale) / 2));
            decoded.resize(std::size_t(ShownPartDecoder::RowPixels) * 4 * ShownPartDecoder::WindowHeight);
        }
        window = XCreateSimpleWindow(display, RootWindow(display, screen), fullScreen ? 0 : 177, fullScreen ? 0 : 108,
                                     unsigned(width), unsigned(height), 0, 0, BlackPixel(display, screen));
        XStoreName(display, window, "Floor");
        XSelectInput(display, window, ExposureMask | ButtonPressMask);
        completionEvent = XShmGetEventBase(display) + ShmCompletion;
        gc = XCreateGC(display, window, 0, nullptr);

        image = XShmCreateImage(display, visual, unsigned(depth), ZPixmap, nullptr, &segment,
                                fullScreen ? unsigned(width) : unsigned(ShownPartDecoder::RowPixels), unsigned(height));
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
                    put(true);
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
            if (decoded.empty()) {
                shown = decoder.decode(path, reinterpret_cast<unsigned char *>(image->data), std::size_t(image->bytes_per_line));
                picture = {0, 0, shown.width, shown.height};
            } else {
                const std::size_t stride = std::size_t(ShownPartDecoder::RowPixels) * 4;
                shown = decoder.decode(path, decoded.data(), stride);
                scaleIntoImage(stride);
            }
        } catch (const std::exception &e) {
            std::fprintf(stderr, "wheelword_minimal_x11: %s\n", e.what());
            shown = {};
        }
        put(false);
    }

    // The decoded picture scaled into the image at the scene's place.
    void scaleIntoImage(std::size_t stride)
    {
        picture = {sceneX, sceneY, int(std::lround(shown.width * scale)), int(std::lround(shown.height * scale))};
        pixman_image_t *source = pixman_image_create_bits(PIXMAN_x8r8g8b8, shown.width, shown.height,
                                                          reinterpret_cast<uint32_t *>(decoded.data()), int(stride));
        pixman_image_t *target = pixman_image_create_bits(PIXMAN_x8r8g8b8, width, height,
                                                          reinterpret_cast<uint32_t *>(image->data), image->bytes_per_line);
        pixman_transform_t transform;
        pixman_transform_init_scale(&transform, pixman_double_to_fixed(1 / scale), pixman_double_to_fixed(1 / scale));
        pixman_image_set_transform(source, &transform);
        pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
        pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, target, 0, 0, 0, 0, picture.x, picture.y,
                                 picture.width, picture.height);
        pixman_image_unref(source);
        pixman_image_unref(target);
    }

    // The picture's part of the image, or all of it on an expose.
    void put(bool whole)
    {
        if (shown.width == 0 && next == 0)
            step(); // the first picture, on the first expose
        if (shown.width == 0 || putPending)
            return;
        if (whole && !decoded.empty())
            XShmPutImage(display, window, gc, image, 0, 0, 0, 0, unsigned(width), unsigned(height), True);
        else
            XShmPutImage(display, window, gc, image, picture.x, picture.y, picture.x, picture.y, unsigned(picture.width),
                         unsigned(picture.height), True);
        putPending = true;
        XFlush(display);
    }

    struct Area {
        int x = 0, y = 0, width = 0, height = 0;
    };

    Display *display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    XImage *image = nullptr;
    XShmSegmentInfo segment {};
    int completionEvent = 0;
    bool putPending = false;
    int width = ShownPartDecoder::WindowWidth;
    int height = ShownPartDecoder::WindowHeight;
    double scale = 1;
    int sceneX = 0, sceneY = 0;
    std::vector<unsigned char> decoded; // full screen: the picture before its scale
    ShownPartDecoder decoder;
    ShownPartDecoder::Shown shown;
    Area picture;
    unsigned next = 0;
};

} // namespace

int main(int argc, char **argv)
{
    try {
        ShmWindow window(argc > 1 && std::strcmp(argv[1], "--full-screen") == 0);
        window.run();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "wheelword_minimal_x11: %s\n", e.what());
        return 1;
    }
}
