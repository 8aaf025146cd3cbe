#pragma once

#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <vector>

typedef struct _XDisplay Display;

// A connection to an X server that finds windows by title, takes
// screenshots and sends real input events through the XTest extension.
// While one exists, a failed X request is ignored instead of ending the
// program.
class XScreen {
public:
    explicit XScreen(const QString &displayName);  // throws std::runtime_error
    ~XScreen();
    XScreen(const XScreen &) = delete;
    XScreen &operator=(const XScreen &) = delete;

    // The inside of the mapped, viewable window with this title, in screen
    // coordinates; nothing when there is none.
    std::optional<QRect> findWindow(const QString &title);
    // Waits until such a window shows up.
    std::optional<QRect> waitForWindow(const QString &title, std::chrono::milliseconds timeout);

    QImage grab(const QRect &area);

    void click(QPoint at);
    void moveTo(QPoint at);
    // Gives the keyboard to the window with this title, then types the key
    // (an X keysym such as XK_Return) as a player would: a keysym of the
    // shifted level with Shift held, a keypad digit with Num Lock on. A
    // keysym the keyboard lacks, such as XK_Cyrillic_o, is first given a
    // spare key, its capital on the key's shifted level, as a layout has it.
    // withControl holds Ctrl down for it, as for Ctrl+N.
    void pressKey(const QString &windowTitle, unsigned long keysym, bool withControl = false);
    // Asks the window with this title to close, as its title bar's close
    // button does (WM_DELETE_WINDOW); false when there is no such window.
    bool closeWindow(const QString &title);
    // The class part of that window's WM_CLASS; empty when there is none.
    QString windowClass(const QString &title);
    // The frame the window manager put round the window with this title, as
    // it tells it in _NET_FRAME_EXTENTS; nothing before it tells.
    std::optional<QMargins> frameExtents(const QString &title);
    // The names of the states in that window's _NET_WM_STATE, such as
    // "_NET_WM_STATE_FULLSCREEN".
    QStringList windowStates(const QString &title);
    // Asks the window manager to add or remove states of that window, as a
    // pager does: a _NET_WM_STATE message to the root window.
    void requestStates(const QString &title, bool add, const QStringList &states);
    // Asks the window manager to move and resize that window, as a pager
    // does (_NET_MOVERESIZE_WINDOW): inside is the size of its inside, frame
    // the place of its frame's top-left corner.
    void requestGeometry(const QString &title, QPoint frame, QSize inside);
    // The pictures in the _NET_WM_ICON of the window with this title, one
    // for each size the program gives; empty when there is none.
    std::vector<QImage> windowIcons(const QString &title);

private:
    struct KeyStroke {
        unsigned char code = 0;
        bool shifted = false;  // the keysym is on the key's second level
    };

    unsigned long windowWithTitle(unsigned long window, const QString &title);
    // A message to the root window about that window, as the desktop
    // standards have a pager send it.
    void sendToRoot(unsigned long window, const char *messageType, const long (&data)[5]);
    KeyStroke strokeFor(unsigned long keysym);
    // Presses and releases the key with this keysym on its first level.
    void tap(unsigned long keysym);

    Display *display = nullptr;
};
