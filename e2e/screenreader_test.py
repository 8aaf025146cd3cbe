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

from atspi_harness import (check, die_with_this_process, finish, pump, read, shown, start_display,
                           wait_for, wait_for_window)
import pyatspi

PROGRAM = "wheelword3"


def controls(window):
    """The window's controls as a screen reader reads them: role, name, description."""
    return [read(window.getChildAtIndex(i)) for i in range(window.childCount)]


# The window's controls at the start: what each is, then its role, name and
# description (a pattern). Roles go by AT-SPI's number: newer at-spi2-core
# gives some of them new English names (a push button's is "button").
START = ([("the picture", pyatspi.ROLE_IMAGE, "Барабан", "Сектор «.+»"),
          ("the status line", pyatspi.ROLE_STATUS_BAR, "Крутите барабан", "")]
         + [(f"cell {n}", pyatspi.ROLE_LABEL, f"Буква {n} из 10: закрыта", "") for n in range(1, 11)]
         + [("the button", pyatspi.ROLE_PUSH_BUTTON, "Кручу барабан", "")])


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def main(program_folder):
    server, display = start_display()
    environment = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    environment.pop("WAYLAND_DISPLAY", None)
    game = subprocess.Popen([os.path.join(program_folder, PROGRAM)], cwd=program_folder, env=environment,
                            preexec_fn=die_with_this_process)
    try:
        window = wait_for_window(PROGRAM, len(START))
        if window is None:
            check(False, f"{PROGRAM} does not show on the accessibility bus")
            return
        check(window.name == "Form1", f"the window is named {window.name!r}")

        tree = controls(window)
        print("the window, as read:", *(shown(control) for control in tree), sep="\n  ")
        check(len(tree) == len(START), f"{len(tree)} controls")
        for (what, role, name, description), control in zip(START, tree):
            check(control[:2] == (role, name) and re.fullmatch(description, control[2]) is not None,
                  f"{what} reads as {shown(control)}, not as {shown((role, name, description))}")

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
