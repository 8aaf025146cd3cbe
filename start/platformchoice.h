#pragma once

// Which Qt platform the game asks for, chosen before the QApplication.
//
// The window stands at a designed position on the screen. On a Wayland
// session a program cannot place its own window: the compositor does. So
// there the game asks for X11 first (XWayland, where the designed position
// holds) and for Wayland only where no X server answers. On an X11 session
// Qt's own choice is xcb anyway. A platform the user names (QT_QPA_PLATFORM,
// or -platform on the command line) always wins.
class PlatformChoice {
public:
    // Makes the choice: chooseForSession().
    PlatformChoice() { chooseForSession(); }

    // The list asked for on a Wayland session, in Qt's order of trying.
    static constexpr const char *onWayland = "xcb;wayland";

    // Sets QT_QPA_PLATFORM to onWayland on a Wayland session where the user
    // has not set it; true if it did.
    static bool chooseForSession();
};
