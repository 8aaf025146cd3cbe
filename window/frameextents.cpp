/*
 * Asks the X window manager for a window's frame size before the window is shown. The constructor
 * sends the atom lookups and returns; ask() collects the replies, checks that the request is
 * supported, sends it, and polls the window for the answer. The connection belongs to Qt and is
 * never closed here, while replies are freed through owned().
 */
#include "frameextents.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace {

template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

// xcb allocates replies with malloc, so they are released with free. A null reply is fine, as
// unique_ptr then calls no deleter.
template <typename Reply>
ReplyPointer<Reply> owned(Reply *reply)
{
    return {reply, &std::free};
}

bool supported(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t list, xcb_atom_t feature)
{
    // The length is in units of 32 bits, so this reads up to 1024 atoms.
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, false, root, list, XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (!reply || reply->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    // The length comes in bytes, four to an atom.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(atoms, atoms + count, feature) != atoms + count;
}

std::optional<QMargins> extents(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property)
{
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, false, window, property, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    // A property not set yet comes back with format 0, and four 32-bit values take 16 bytes.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    // left, right, top, bottom
    const auto *value = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    // QMargins takes left, top, right, bottom, so the middle two are swapped: 1, 2, 30, 4 becomes
    // left 1, top 30, right 2, bottom 4.
    return QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
}

} // namespace

FrameExtents::FrameExtents()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    // In the order of the enum Name, which indexes the replies too.
    static constexpr const char *names[NameCount] = {"_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"};
    // Only the sequence numbers are kept. With all three requests on their way together, ask()
    // waits for about one round trip, not three.
    for (int n = 0; n < NameCount; ++n)
        lookups[n] = xcb_intern_atom(connection, false, uint16_t(std::strlen(names[n])), names[n]).sequence;
    xcb_flush(connection);
}

std::optional<QMargins> FrameExtents::ask(QWindow &window, std::chrono::milliseconds patience)
{
    if (!connection)
        return std::nullopt;
    xcb_atom_t atoms[NameCount] = {};
    for (int n = 0; n < NameCount; ++n) {
        // xcb gives out each reply once, so one FrameExtents serves one ask().
        const auto reply = owned(xcb_intern_atom_reply(connection, xcb_intern_atom_cookie_t{lookups[n]}, nullptr));
        atoms[n] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    // winId() creates the native window if there is none yet, so the request has a window to name.
    const xcb_window_t id = xcb_window_t(window.winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    if (!atoms[Request] || !atoms[Extents] || !supported(connection, root, atoms[Supported], atoms[Request]))
        return std::nullopt;

    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = atoms[Request];
    // The message goes to the root window with the substructure masks, which is how a window
    // manager receives it.
    xcb_send_event(connection, false, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);

    // The answer comes as a property on the window; the window manager
    // takes a moment to set it.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        // The property is read before the deadline is checked, so even a patience of 0 gets one
        // look.
        if (const auto frame = extents(connection, id, atoms[Extents]))
            return frame;
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}
