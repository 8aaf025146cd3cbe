#pragma once

// Which Qt platform the game starts, chosen before the QApplication, and
// whether its display answers. On a Wayland session the game asks for X11
// first (XWayland, where its window's designed position holds), Wayland
// where no X server answers. A platform the user names always wins.
class PlatformChoice {
public:
    // Makes the choice; ends with OrderlyEnd's sentence where no display
    // of the chosen platform answers (unless QT_DEBUG_PLUGINS is set, when
    // Qt itself tries, and says so).
    PlatformChoice(int argc, char **argv);
    ~PlatformChoice() { release(); }

    // Qt has its own connection: the one that asked goes. Held till then,
    // as an X server with no client left resets, and would refuse Qt.
    static void release();

    // The list asked for on a Wayland session, in Qt's order of trying.
    static constexpr const char *onWayland = "xcb;wayland";

    // Sets QT_QPA_PLATFORM to onWayland on a Wayland session where the user
    // has not set it; true if it did.
    static bool chooseForSession();

    // Narrows QT_QPA_PLATFORM to its first platform whose display answers,
    // so that Qt tries no other; false if none does. Platforms other than
    // X11 and Wayland are Qt's to judge.
    static bool keepFirstAnsweringPlatform();
};
