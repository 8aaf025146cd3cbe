#!/usr/bin/python3
"""Reads the running game the way a screen reader does, over AT-SPI: the
program on a private Xvfb display, its accessibility tree on the session's
accessibility bus. Run it inside its own D-Bus session:

    dbus-run-session -- screenreader_test.py <folder of the programs>
"""
import os
import re
import subprocess
import sys

from atspi_harness import (check, die_with_this_process, finish, pump, start_display,
                           wait_for, wait_for_window)
import pyatspi

PROGRAM = "wheelword3"


def controls(window):
    """The window's controls as a screen reader lists them: role, name, description."""
    found = []
    for i in range(window.childCount):
        child = window.getChildAtIndex(i)
        found.append((child.getRoleName(), child.name, child.description))
    return found


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def main(program_folder):
    server, display = start_display()
    environment = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    environment.pop("WAYLAND_DISPLAY", None)
    game = subprocess.Popen([os.path.join(program_folder, PROGRAM)], cwd=program_folder, env=environment,
                            preexec_fn=die_with_this_process)
    try:
        window = wait_for_window(PROGRAM, 13)
        if window is None:
            check(False, f"{PROGRAM} does not show on the accessibility bus")
            return
        check(window.name == "Form1", f"the window is named {window.name!r}")

        tree = controls(window)
        print("the window, as read:", *tree, sep="\n  ")
        check(len(tree) == 13, f"{len(tree)} controls")
        role, name, description = tree[0]
        check((role, name) == ("image", "Барабан"), f"the picture reads as {role!r} {name!r}")
        check(re.fullmatch("Сектор «.+»", description) is not None, f"the start-up picture is described {description!r}")
        check(tree[1][:2] == ("status bar", "Крутите барабан"), f"the status line reads as {tree[1]}")
        for n in range(1, 11):
            check(tree[1 + n][:2] == ("label", f"Буква {n} из 10: закрыта"), f"cell {n} reads as {tree[1 + n]}")
        check(tree[12][:2] == ("push button", "Кручу барабан"), f"the button reads as {tree[12]}")

        picture, status, button = (window.getChildAtIndex(i) for i in (0, 1, 12))
        cells = [window.getChildAtIndex(1 + n) for n in range(1, 11)]
        heard = []

        def hear(event):
            heard.append((event.type, event.source.name if event.source else None))

        for event_type in ("object:property-change:accessible-name", "object:property-change:accessible-description"):
            pyatspi.Registry.registerEventListener(hear, event_type)
        pump(1)

        # A spin, started by the button's own action: at its end the status
        # line is back with the outcome, and the picture names that sector.
        button.queryAction().doAction(0)
        spun = wait_for(lambda: showing(status) and status.name != "Крутите барабан"
                        and picture.description == f"Сектор «{status.name}»", 30)
        check(spun, f"after a spin the status line reads {status.name!r} over {picture.description!r}")
        check(any(t.endswith("accessible-name") and source == status.name for t, source in heard),
              "the status line's new message was announced")
        check(any(t.endswith("accessible-description") for t, source in heard), "the picture's new sector was announced")

        # A click on cell 3 uncovers both О of ХЛОРОФИТУМ.
        heard.clear()
        extents = cells[2].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        subprocess.run(["xdotool", "mousemove", str(extents.x + extents.width // 2),
                        str(extents.y + extents.height // 2), "click", "1"], env=environment, check=True)
        opened = wait_for(lambda: cells[2].name == "Буква 3 из 10: О" and cells[4].name == "Буква 5 из 10: О", 10)
        check(opened, f"after the click cells 3 and 5 read {cells[2].name!r}, {cells[4].name!r}")
        check(("object:property-change:accessible-name", "Буква 3 из 10: О") in heard, "cell 3's change was announced")
        check(cells[0].name == "Буква 1 из 10: закрыта", f"cell 1 reads {cells[0].name!r}")

        # Cell 6 opened by its press action, as a screen reader opens it; the
        # action names the digit that opens it from the keyboard.
        heard.clear()
        action = cells[5].queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        check(names == ["Press"], f"cell 6 offers the actions {names}")
        if "Press" in names:
            press = names.index("Press")
            binding = action.getKeyBinding(press)
            check(binding == "6", f"cell 6's press is bound to {binding!r}")
            action.doAction(press)
            opened = wait_for(lambda: cells[5].name == "Буква 6 из 10: Ф", 10)
            check(opened, f"after its press action cell 6 reads {cells[5].name!r}")
            check(("object:property-change:accessible-name", "Буква 6 из 10: Ф") in heard,
                  "cell 6's change was announced")
            check(cells[6].name == "Буква 7 из 10: закрыта", f"cell 7 reads {cells[6].name!r}")
    finally:
        for process in (game, server):
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]))
    finish()
