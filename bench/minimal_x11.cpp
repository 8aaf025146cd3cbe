// The floor for the CPU of a spin step on X11: the least X11 client that
// shows the sector pictures one after another as a spin does, with no
// toolkit. A 972 × 721 window; a click starts 20 steps, 100 ms apart on the
// monotonic clock; each step reads the next sector file and decodes the part
// the window shows with libjpeg straight into a MIT-SHM image, then puts that
// on the window with XShmPutImage. No status line, no cells, no button.
// With --full-screen, the window takes the whole screen and the 972 × 721
// scene is scaled to the largest size that fits, centred: each step decodes
// the picture, scales it with pixman's bilinear filter into the MIT-SHM image
// and puts the picture's part of it. With --changed-only as well, each step
// compares the new decode with the one before and scales and puts only the
// box of changed pixels, widened by what the bilinear filter reads around
// it; the first picture, and one of another size, are put whole.
//
//   wheelword_minimal_x11 [--full-screen [--changed-only]]
//   (run in the folder that holds "baraban")
#include "jpegreader.h"

#include <pixman.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

constexpr int Steps = 20;
constexpr std::chrono::milliseconds Step {100};
constexpr int RowPixels = 1024; // the shown part cut on whole blocks
constexpr double SceneWidth = 972, SceneHeight = 721;

const char *const Sectors[] = {"plus", "120", "30", "p", "50", "110", "70", "b", "20", "100", "40", "0", "60", "90", "10", "80"};

using Clock = std::chrono::steady_clock; // CLOCK_MONOTONIC

// A box of pixels, [x0, x1) × [y0, y1).
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

class ShmWindow {
public:
    ShmWindow(bool fullScreen, bool changedOnly) : changedOnly(changedOnly)
    {
        display = XOpenDisplay(nullptr);
        if (!display)
            throw std::runtime_error("cannot open the X display");
        if (!XShmQueryExtension(display))
            throw std::runtime_error("the X server has no MIT-SHM extension");
        const int screen = DefaultScreen(display);
        const int depth = DefaultDepth(display, screen);
        if (depth != 24 && depth != 32)
            throw std::runtime_error("the screen is not 24-bit");
        if (fullScreen) {
            width = DisplayWidth(display, screen);
            height = DisplayHeight(display, screen);
            scale = std::min(width / SceneWidth, height / SceneHeight);
            sceneX = int(std::lround((width - SceneWidth * scale) / 2));
            sceneY = int(std::lround((height - SceneHeight * scale) / 2));
            decoded.resize(std::size_t(RowPixels) * 4 * JpegReader::Shown.height);
            previous.resize(decoded.size());
        }
        window = XCreateSimpleWindow(display, RootWindow(display, screen), fullScreen ? 0 : 177, fullScreen ? 0 : 108,
                                     unsigned(width), unsigned(height), 0, 0, BlackPixel(display, screen));
        XStoreName(display, window, "Floor");
        XSelectInput(display, window, ExposureMask | ButtonPressMask);
        completionEvent = XShmGetEventBase(display) + ShmCompletion;
        gc = XCreateGC(display, window, 0, nullptr);

        image = XShmCreateImage(display, DefaultVisual(display, screen), unsigned(depth), ZPixmap, nullptr, &segment,
                                fullScreen ? unsigned(width) : unsigned(RowPixels), unsigned(height));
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
        Clock::time_point deadline;
        for (;;) {
            while (XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type == completionEvent)
                    putPending = false;
                else if (event.type == Expose && event.xexpose.count == 0)
                    put(decoded.empty() ? shownBox : Box{0, 0, width, height});
                else if (event.type == ButtonPress && stepsLeft == 0) {
                    stepsLeft = Steps;
                    deadline = Clock::now() + Step;
                }
            }
            const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now()).count();
            if (stepsLeft > 0 && left <= 0) {
                step();
                --stepsLeft;
                deadline += Step;
                continue;
            }
            pollfd fd {ConnectionNumber(display), POLLIN, 0};
            const timespec wait {left / 1'000'000'000L, left % 1'000'000'000L};
            if (ppoll(&fd, 1, stepsLeft > 0 ? &wait : nullptr, nullptr) < 0 && errno != EINTR)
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
        const JpegReader::Size before = shown;
        try {
            unsigned char *pixels = decoded.empty() ? reinterpret_cast<unsigned char *>(image->data) : nullptr;
            std::size_t stride = std::size_t(image->bytes_per_line);
            if (!decoded.empty()) {
                std::swap(decoded, previous);
                pixels = decoded.data();
                stride = std::size_t(RowPixels) * 4;
            }
            shown = reader.decode(path, JpegReader::Shown, [&](int row, JpegReader::Size size) {
                return size.width <= RowPixels ? pixels + std::size_t(row) * stride : nullptr;
            });
        } catch (const std::exception &e) {
            std::fprintf(stderr, "wheelword_minimal_x11: %s\n", e.what());
            shown = {};
        }
        shown.width = std::min(shown.width, JpegReader::Shown.width);
        shownBox = {0, 0, shown.width, shown.height};
        if (decoded.empty() || shown.width == 0) {
            put(shownBox);
            return;
        }
        const bool sameSize = before.width == shown.width && before.height == shown.height;
        const Box changed = changedOnly && sameSize ? changedBox() : shownBox;
        if (changed.empty())
            return;
        // Each device pixel samples the two source pixels nearest its centre.
        const Box reach {std::max(changed.x0 - 1, 0), std::max(changed.y0 - 1, 0), std::min(changed.x1 + 1, shown.width),
                         std::min(changed.y1 + 1, shown.height)};
        const int pictureWidth = int(std::lround(shown.width * scale)), pictureHeight = int(std::lround(shown.height * scale));
        const Box device {int(std::floor(reach.x0 * scale)), int(std::floor(reach.y0 * scale)),
                          std::min(int(std::ceil(reach.x1 * scale)), pictureWidth),
                          std::min(int(std::ceil(reach.y1 * scale)), pictureHeight)};
        scaleIntoImage(device);
        put({sceneX + device.x0, sceneY + device.y0, sceneX + device.x1, sceneY + device.y1});
    }

    // The box of source pixels where this decode differs from the one before.
    Box changedBox() const
    {
        Box box {shown.width, shown.height, 0, 0};
        const std::size_t stride = std::size_t(RowPixels) * 4, rowBytes = std::size_t(shown.width) * 4;
        for (int y = 0; y < shown.height; ++y) {
            const auto *now = reinterpret_cast<const uint32_t *>(decoded.data() + y * stride);
            const auto *before = reinterpret_cast<const uint32_t *>(previous.data() + y * stride);
            if (std::memcmp(now, before, rowBytes) == 0)
                continue;
            int first = 0, last = shown.width - 1;
            while (now[first] == before[first])
                ++first;
            while (now[last] == before[last])
                --last;
            box = {std::min(box.x0, first), std::min(box.y0, y), std::max(box.x1, last + 1), y + 1};
        }
        return box;
    }

    // The device box, relative to the picture's place, of the decoded
    // picture scaled into the image.
    void scaleIntoImage(const Box &device)
    {
        pixman_image_t *source = pixman_image_create_bits(PIXMAN_x8r8g8b8, shown.width, shown.height,
                                                          reinterpret_cast<uint32_t *>(decoded.data()), RowPixels * 4);
        pixman_image_t *target = pixman_image_create_bits(PIXMAN_x8r8g8b8, width, height,
                                                          reinterpret_cast<uint32_t *>(image->data), image->bytes_per_line);
        pixman_transform_t transform;
        pixman_transform_init_scale(&transform, pixman_double_to_fixed(1 / scale), pixman_double_to_fixed(1 / scale));
        pixman_image_set_transform(source, &transform);
        pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
        pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, target, device.x0, device.y0, 0, 0, sceneX + device.x0,
                                 sceneY + device.y0, device.x1 - device.x0, device.y1 - device.y0);
        pixman_image_unref(source);
        pixman_image_unref(target);
    }

    // A box of the image onto the same place of the window.
    void put(const Box &box)
    {
        if (shown.width == 0 && next == 0)
            step(); // the first picture, on the first expose
        if (shown.width == 0 || putPending || box.empty())
            return;
        XShmPutImage(display, window, gc, image, box.x0, box.y0, box.x0, box.y0, unsigned(box.x1 - box.x0),
                     unsigned(box.y1 - box.y0), True);
        putPending = true;
        XFlush(display);
    }

    const bool changedOnly;
    Display *display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    XImage *image = nullptr;
    XShmSegmentInfo segment {};
    int completionEvent = 0;
    bool putPending = false;
    int width = int(SceneWidth), height = int(SceneHeight);
    double scale = 1;
    int sceneX = 0, sceneY = 0;
    // Full screen: this decode and the one before, before their scale.
    std::vector<unsigned char> decoded, previous;
    JpegReader reader;
    JpegReader::Size shown;
    Box shownBox;
    unsigned next = 0;
};

} // namespace

int main(int argc, char **argv)
{
    const auto has = [&](const char *flag) {
        return std::any_of(argv + 1, argv + argc, [&](const char *given) { return std::strcmp(given, flag) == 0; });
    };
    try {
        ShmWindow window(has("--full-screen"), has("--changed-only"));
        window.run();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "wheelword_minimal_x11: %s\n", e.what());
        return 1;
    }
}
