/*
 * Searches the window tree by title and turns each request into calls on one shared Xlib
 * connection, with Qt types at the edges. Methods that take a title look the window up again on
 * each call, starting from the root, so no window id is kept that could go stale. Input goes in
 * through XTest, while close, state and geometry requests go out as client messages that the
 * program or the window manager may act on later. Property readers free what Xlib allocated once
 * they have copied it into Qt values. Methods that send something end with XSync, so the server
 * has handled it when they return.
 */
#include "xscreen.h"

#include <QTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>

#include <stdexcept>
#include <string>

namespace {

// A window may close between two requests of a walk over the tree; the
// request then fails and the walk goes on, where Xlib's own handler would
// end the program.
int ignoreError(Display *, XErrorEvent *)
{
    return 0;
}

// A window without a name, or one that has just closed, gives an empty string, so a search for an
// empty title would match the first viewable window that has no name.
QString windowTitle(Display *display, Window window)
{
    XTextProperty property;
    if (!XGetWMName(display, window, &property) || !property.value)
        return {};
    // The text is copied by its length, nitems, before Xlib's buffer is freed.
    const QString title = QString::fromUtf8(reinterpret_cast<const char *>(property.value), int(property.nitems));
    XFree(property.value);
    return title;
}

} // namespace

XScreen::XScreen(const QString &displayName)
{
    // The handler holds for the whole process, not for one connection, and is set before the first
    // request can fail.
    XSetErrorHandler(ignoreError);
    display = XOpenDisplay(displayName.toLocal8Bit().constData());
    if (!display)
        throw std::runtime_error("cannot open X display " + displayName.toStdString());
    int event, error, major, minor;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor))
        throw std::runtime_error("the X server has no XTest extension");
}

XScreen::~XScreen()
{
    XCloseDisplay(display);
}

// Depth first, the window itself before its children; 0 means not found. Viewable means that the
// window and all its ancestors are mapped, so a window on a hidden parent is passed over.
unsigned long XScreen::windowWithTitle(unsigned long window, const QString &title)
{
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable
        && windowTitle(display, window) == title)
        return window;
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    unsigned long found = 0;
    // The query fails if the window closed since its parent was listed; found then stays 0 and the
    // caller goes on with the next sibling.
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        // Children come in stacking order, bottom first, so of two siblings with the same title
        // the lower one is returned.
        for (unsigned int i = 0; i < count && !found; ++i)
            found = windowWithTitle(children[i], title);
        if (children)
            XFree(children);
    }
    return found;
}

std::optional<QRect> XScreen::findWindow(const QString &title)
{
    XSync(display, False);
    const Window root = DefaultRootWindow(display);
    const Window window = windowWithTitle(root, title);
    if (!window)
        return std::nullopt;
    XWindowAttributes attributes;
    // The attributes give a position relative to the parent, which is often the window manager's
    // frame. Translating the inside's own corner to the root gives screen coordinates: with no
    // borders, a window at 4, 24 in a frame at 100, 50 comes out at 104, 74.
    int x = 0, y = 0;
    Window child;
    if (!XGetWindowAttributes(display, window, &attributes)
        || !XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child))
        return std::nullopt;  // it closed meanwhile
    return QRect(x, y, attributes.width, attributes.height);
}

std::optional<QRect> XScreen::waitForWindow(const QString &title, std::chrono::milliseconds timeout)
{
    std::optional<QRect> found;
    // The predicate stores each try in found, so on success the rectangle is the one that ended
    // the wait, without a second search. Qt events of this process are handled between tries.
    if (!QTest::qWaitFor([&] { return (found = findWindow(title)).has_value(); }, int(timeout.count())))
        return std::nullopt;
    return found;
}

QImage XScreen::grab(const QRect &area)
{
    // The area must lie wholly on the screen. Otherwise the request fails, the error handler
    // swallows the error, and the null image leads to the exception below.
    XImage *shot = XGetImage(display, DefaultRootWindow(display), area.x(), area.y(), unsigned(area.width()),
                             unsigned(area.height()), AllPlanes, ZPixmap);
    if (!shot)
        throw std::runtime_error("cannot read the screen");
    QImage image(area.size(), QImage::Format_RGB32);
    // A 24-bit screen's pixels are Qt's own 32-bit ones, row by row; a whole
    // screen at 3840 x 2160 is read in one go that way.
    const bool asQt = shot->bits_per_pixel == 32 && shot->byte_order == LSBFirst && shot->red_mask == 0xff0000
                      && shot->green_mask == 0xff00 && shot->blue_mask == 0xff;
    for (int y = 0; y < area.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        if (asQt) {
            // Rows are found by bytes_per_line, which may include padding after the pixels. With
            // 400 bytes to a line, row 2 starts at byte 800.
            const auto *from = reinterpret_cast<const quint32 *>(shot->data + std::ptrdiff_t(y) * shot->bytes_per_line);
            for (int x = 0; x < area.width(); ++x)
                row[x] = from[x] | 0xff000000u;
        } else {
            // XGetPixel puts each pixel together from the image's own byte order and depth, at the
            // cost of a call per pixel. The top byte is set in both branches because Format_RGB32
            // wants it to be 0xff.
            for (int x = 0; x < area.width(); ++x)
                row[x] = QRgb(XGetPixel(shot, x, y)) | 0xff000000u;
        }
    }
    // This frees the pixel data along with the XImage.
    XDestroyImage(shot);
    return image;
}

void XScreen::moveTo(QPoint at)
{
    // Screen -1 is the one the pointer is on. The last argument of the XTest calls is a delay in
    // milliseconds, and CurrentTime is 0, so there is none.
    XTestFakeMotionEvent(display, -1, at.x(), at.y(), CurrentTime);
    XSync(display, False);
}

void XScreen::click(QPoint at)
{
    // A button event carries no position and lands where the pointer is, so the move has to come
    // first.
    moveTo(at);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
}

// Looks for a key that already has the keysym on one of its first two levels, and failing that
// gives the keysym to the first empty key. That change is made on the server and stays, so a later
// call finds the key in its search.
XScreen::KeyStroke XScreen::strokeFor(unsigned long keysym)
{
    int first = 0, last = 0, perCode = 0;
    XDisplayKeycodes(display, &first, &last);
    // Read fresh each time: a key given a keysym earlier must be found again.
    KeySym *map = XGetKeyboardMapping(display, KeyCode(first), last - first + 1, &perCode);
    KeyStroke stroke;
    // 0 can stand for "none" here and in stroke.code, as X keycodes start at 8.
    int spare = 0;
    for (int code = first; code <= last && !stroke.code; ++code) {
        // The map is one flat array with perCode entries for each key: with first 8 and perCode 7,
        // the entries of code 38 start at index 210.
        const KeySym *syms = map + (code - first) * perCode;
        // A key with the keysym on both levels, as F11 is, is typed unshifted.
        for (int level = 0; level < 2 && level < perCode && !stroke.code; ++level)
            if (syms[level] == keysym)
                stroke = {static_cast<unsigned char>(code), level == 1};
        // A key counts as spare only when every level is empty, so no keysym in use is
        // overwritten.
        if (!spare && std::all_of(syms, syms + perCode, [](KeySym s) { return s == NoSymbol; }))
            spare = code;
    }
    XFree(map);
    if (stroke.code)
        return stroke;
    if (!spare)
        throw std::runtime_error("the keyboard has no spare key for keysym " + std::to_string(keysym));

    KeySym lower = 0, upper = 0;
    // For a letter this gives both cases, whichever was asked for; for a keysym without case both
    // results are the same.
    XConvertCase(keysym, &lower, &upper);
    KeySym levels[2] = {lower, upper};
    XChangeKeyboardMapping(display, spare, 2, levels, 1);
    XSync(display, False);
    // Shift is needed only for a real capital: XK_Cyrillic_O is the upper of two different keysyms
    // and gives true, XK_Cyrillic_o gives false, and so does a caseless keysym, where lower equals
    // upper.
    return {static_cast<unsigned char>(spare), keysym == upper && lower != upper};
}

void XScreen::tap(unsigned long keysym)
{
    // The level is not looked at, so this suits keysyms that need no Shift, such as Num Lock. The
    // caller does the XSync.
    const KeyCode code = XKeysymToKeycode(display, keysym);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
}

void XScreen::pressKey(const QString &windowTitle, unsigned long keysym, bool withControl)
{
    // Focus given again to a window that has it goes out and comes back;
    // Qt drops a key that comes meanwhile.
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(display, &focused, &revert);
    // The search returns only viewable windows, which X requires of a window that is to take the
    // focus. If none has the title, the focus stays where it is.
    if (const Window window = windowWithTitle(DefaultRootWindow(display), windowTitle); window && window != focused)
        XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    // This may change the keyboard mapping or throw, so it comes before any key goes down; no
    // modifier is left held after an exception.
    const KeyStroke stroke = strokeFor(keysym);
    // The keypad's digits are its keys' second level, reached with Num Lock.
    const bool numLock = stroke.shifted && IsKeypadKey(keysym);
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
    if (withControl)
        XTestFakeKeyEvent(display, control, True, CurrentTime);
    // Num Lock is a toggle: one tap before the key and one after it bring it back to its earlier
    // state. It has to be off at the start for the digit to come out.
    if (numLock)
        tap(XK_Num_Lock);
    else if (stroke.shifted)
        XTestFakeKeyEvent(display, shift, True, CurrentTime);
    XTestFakeKeyEvent(display, stroke.code, True, CurrentTime);
    XTestFakeKeyEvent(display, stroke.code, False, CurrentTime);
    if (numLock)
        tap(XK_Num_Lock);
    else if (stroke.shifted)
        XTestFakeKeyEvent(display, shift, False, CurrentTime);
    if (withControl)
        XTestFakeKeyEvent(display, control, False, CurrentTime);
    XSync(display, False);
}

// True means that the message was sent, not that the window has closed: the program may ask the
// user first or refuse.
bool XScreen::closeWindow(const QString &title)
{
    const Window window = windowWithTitle(DefaultRootWindow(display), title);
    if (!window)
        return false;
    // What a window manager sends when the title bar's close button is used.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    const bool sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    return sent;
}

QString XScreen::windowClass(const QString &title)
{
    const Window window = windowWithTitle(DefaultRootWindow(display), title);
    XClassHint hint{};
    // XGetClassHint allocates both strings, so the name is freed too although only the class is
    // used.
    if (!window || !XGetClassHint(display, window, &hint))
        return {};
    const QString resourceClass = QString::fromLocal8Bit(hint.res_class);
    XFree(hint.res_name);
    XFree(hint.res_class);
    return resourceClass;
}

std::vector<QImage> XScreen::windowIcons(const QString &title)
{
    std::vector<QImage> icons;
    const Window window = windowWithTitle(DefaultRootWindow(display), title);
    if (!window)
        return icons;
    Atom type;
    int format;
    unsigned long count, remaining;
    unsigned char *data = nullptr;
    // The length counts 32-bit units, and LONG_MAX asks for the whole property. A missing property
    // still returns Success, but with null data.
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, LONG_MAX, False,
                           XA_CARDINAL, &type, &format, &count, &remaining, &data) != Success || !data)
        return icons;
    // Width, height, then width x height ARGB pixels, for each size in turn;
    // Xlib hands 32-bit items over as longs.
    const auto *items = reinterpret_cast<const unsigned long *>(data);
    // The body moves at forward, first past the two size items and then one item per pixel, so it
    // stands on the next icon's width when the loop comes round.
    for (unsigned long at = 0; format == 32 && at + 2 <= count;) {
        const unsigned long width = items[at], height = items[at + 1];
        at += 2;
        // Stops at a size the remaining items cannot fill, keeping the icons read so far. A lone 2
        // x 2 icon has 6 items: after the header at is 2, and the 4 left are just enough.
        if (width == 0 || height == 0 || width * height > count - at)
            break;
        QImage icon(int(width), int(height), QImage::Format_ARGB32);
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                icon.setPixel(x, y, QRgb(items[at++]));
        icons.push_back(icon);
    }
    XFree(data);
    return icons;
}

std::optional<QMargins> XScreen::frameExtents(const QString &title)
{
    const Window window = windowWithTitle(DefaultRootWindow(display), title);
    if (!window)
        return std::nullopt;
    Atom type;
    int format;
    unsigned long count, remaining;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_FRAME_EXTENTS", False), 0, 4, False,
                           XA_CARDINAL, &type, &format, &count, &remaining, &data) != Success || !data)
        return std::nullopt;
    std::optional<QMargins> extents;
    if (format == 32 && count == 4) {
        // left, right, top, bottom
        const auto *items = reinterpret_cast<const unsigned long *>(data);
        // QMargins takes left, top, right, bottom, hence the order 0, 2, 1, 3: items 4, 5, 24, 6
        // become QMargins(4, 24, 5, 6).
        extents = QMargins(int(items[0]), int(items[2]), int(items[1]), int(items[3]));
    }
    XFree(data);
    return extents;
}

QStringList XScreen::windowStates(const QString &title)
{
    QStringList states;
    const Window window = windowWithTitle(DefaultRootWindow(display), title);
    if (!window)
        return states;
    Atom type;
    int format;
    unsigned long count, remaining;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM,
                           &type, &format, &count, &remaining, &data) != Success || !data)
        return states;
    const auto *atoms = reinterpret_cast<const Atom *>(data);
    // Format 32 items arrive as longs, the size of an Atom. A name that cannot be got is left out
    // of the list.
    for (unsigned long i = 0; format == 32 && i < count; ++i)
        if (char *name = XGetAtomName(display, atoms[i])) {
            states << QString::fromLatin1(name);
            XFree(name);
        }
    XFree(data);
    return states;
}

void XScreen::sendToRoot(unsigned long window, const char *messageType, const long (&data)[5])
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    // The message goes to the root, so this field is what tells the window manager which window is
    // meant.
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, messageType, False);
    event.xclient.format = 32;
    for (int i = 0; i < 5; ++i)
        event.xclient.data.l[i] = data[i];
    // Window managers select these substructure events on the root, and the masks make the server
    // deliver the message to them.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
}

void XScreen::requestStates(const QString &title, bool add, const QStringList &states)
{
    const Window window = windowWithTitle(DefaultRootWindow(display), title);
    // The message has room for two states, which lets a pair such as maximised vertically and
    // horizontally change in one step.
    if (!window || states.isEmpty() || states.size() > 2)
        throw std::runtime_error("no window " + title.toStdString() + " to change, or not one or two states");
    auto atom = [&](const QString &name) { return long(XInternAtom(display, name.toLatin1().constData(), False)); };
    // 1 adds, 0 removes; source 2 is a pager, acting for the user.
    sendToRoot(window, "_NET_WM_STATE",
               {add ? 1 : 0, atom(states[0]), states.size() > 1 ? atom(states[1]) : 0, 2, 0});
}

void XScreen::requestGeometry(const QString &title, QPoint frame, QSize inside)
{
    const Window window = windowWithTitle(DefaultRootWindow(display), title);
    if (!window)
        throw std::runtime_error("no window " + title.toStdString() + " to resize");
    // North-west gravity: x and y are the frame's corner. Bits 8 to 11 say
    // x, y, width and height are given; bit 13, that a pager asks.
    const long flags = NorthWestGravity | (0xf << 8) | (2 << 12);
    sendToRoot(window, "_NET_MOVERESIZE_WINDOW", {flags, frame.x(), frame.y(), inside.width(), inside.height()});
}
