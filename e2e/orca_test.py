#!/usr/bin/python3
"""Listens to the running game through Orca itself: the program on a
private Xvfb display, Orca on the session's accessibility bus with its own
home and settings and no speech server, its debug output telling what it
would speak. Run it inside its own D-Bus session:

    dbus-run-session -- orca_test.py <folder of the programs>

Orca is started from its modules, not by its launcher, which looks for (and
may end) every other Orca of the user's.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

from atspi_harness import (check, die_with_this_process, finish, pump, start_display,
                           wait_for, wait_for_window)
import pyatspi
from gi.repository import GLib

PROGRAM = "wheelword3"  # ХЛОРОФИТУМ: О in cells 3 and 5

# What Orca's launcher does, less its search for other Orcas. Orca 48 names
# the settings manager's calls in snake case, Orca 43 in camel case. The
# main module comes first: Orca 48's settings_manager, imported on its own,
# fails in its modules' imports of each other.
ORCA = """
import sys
from orca import debug
debug.debugLevel = debug.LEVEL_INFO
debug.debugFile = open(sys.argv[1], "w", buffering=1)
from orca import orca, settings_manager
if hasattr(settings_manager, "get_manager"):
    settings_manager.get_manager().activate(None, {})
else:
    settings_manager.getManager().activate(None, {})
sys.exit(orca.main())
"""
# What each Orca logs as it enters its event loop, its listeners registered.
ORCA_LISTENING = ("ORCA: Starting ATSPI registry", "ORCA: Starting Atspi main event loop")


class OrcaLog:
    """What Orca has said so far, from its debug file."""

    def __init__(self, path):
        self.path = path
        self.read = 0

    def text(self):
        if not os.path.exists(self.path):
            return ""
        with open(self.path, encoding="utf-8", errors="replace") as log:
            return log.read()

    def listening(self):
        text = self.text()
        return any(line in text for line in ORCA_LISTENING)

    def spoken(self):
        # An utterance, then the voice it is spoken in; without the role
        # Orca 43 names first and its closing full stop.
        return [re.sub(r"^notification ", "", said).rstrip(". ")
                for said in re.findall(r"SPEECH OUTPUT: '(.*)' ?\{", self.text())]

    def mark(self):
        self.read = len(self.spoken())

    def since_mark(self):
        return self.spoken()[self.read:]


def orca_version():
    from orca import orca_platform
    return orca_platform.version


def main(program_folder):
    scratch = tempfile.mkdtemp(prefix="wheelword-orca-")
    runtime = os.path.join(scratch, "runtime")
    os.mkdir(runtime, 0o700)
    server, display = start_display()
    environment = dict(os.environ, DISPLAY=display, HOME=scratch, XDG_CONFIG_HOME=os.path.join(scratch, "config"),
                       XDG_DATA_HOME=os.path.join(scratch, "data"), XDG_CACHE_HOME=os.path.join(scratch, "cache"),
                       XDG_RUNTIME_DIR=runtime, GSETTINGS_BACKEND="memory", LANG="C.UTF-8")
    environment.pop("WAYLAND_DISPLAY", None)
    # No sound server: the speech is the subject here.
    game_environment = dict(environment, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                            PULSE_SERVER="unix:" + os.path.join(scratch, "no-sound-server"))
    log = OrcaLog(os.path.join(scratch, "orca.log"))
    errors_path = os.path.join(scratch, "orca.stderr")
    game = orca = None
    try:
        with open(errors_path, "w") as errors:
            orca = subprocess.Popen([sys.executable, "-c", ORCA, log.path], env=environment, cwd=scratch,
                                    stdout=subprocess.DEVNULL, stderr=errors, preexec_fn=die_with_this_process)
        if not wait_for(lambda: log.listening() or orca.poll() is not None, 30) or not log.listening():
            with open(errors_path, encoding="utf-8", errors="replace") as errors:
                check(False, f"Orca {orca_version()} does not start (exit status {orca.poll()}); "
                      f"it wrote:\n{errors.read()[-3000:]}\nand logged:\n{log.text()[-3000:]}")
            return
        print(f"Orca {orca_version()} listens")
        game = subprocess.Popen([os.path.join(program_folder, PROGRAM)], cwd=program_folder, env=game_environment,
                                preexec_fn=die_with_this_process)
        window = wait_for_window(PROGRAM, 13)
        if window is None:
            check(False, f"{PROGRAM} does not show on the accessibility bus")
            return
        # О on a key of its own long before it is pressed. For a keysym on no
        # key xdotool binds a spare key for the one press and unbinds it at
        # once: a game that reads the new map after that gets a key with
        # nothing on it. Bound while the game is connected, as the server
        # resets the map when its last client goes.
        subprocess.run(["xmodmap", "-e", "keycode any = Cyrillic_o Cyrillic_O"], env=environment, check=True)
        status, button = window.getChildAtIndex(1), window.getChildAtIndex(12)
        cells = [window.getChildAtIndex(1 + n) for n in range(1, 11)]
        xwindow = subprocess.run(["xdotool", "search", "--sync", "--name", "^Form1$"], env=environment,
                                 capture_output=True, text=True, check=True).stdout.split()[0]

        def press(key):
            subprocess.run(["xdotool", "windowfocus", "--sync", xwindow, "key", key], env=environment, check=True)

        def focused():
            return button.getState().contains(pyatspi.STATE_FOCUSED)

        # The status line hides while the wheel turns. A spin drawn to stop
        # on its first step hides it and shows it again within that one step,
        # so no asking can see it hidden: its announced changes are kept.
        status_shown = []

        def hear_showing(event):
            try:
                if event.source is not None and event.source.getRole() == pyatspi.ROLE_STATUS_BAR:
                    status_shown.append(bool(event.detail1))
            except GLib.Error as error:  # the tree is changing under us
                print("an unreadable state change:", error, file=sys.stderr)

        pyatspi.Registry.registerEventListener(hear_showing, "object:state-changed:showing")

        def status_hidden():
            return False in status_shown or not status.getState().contains(pyatspi.STATE_SHOWING)

        subprocess.run(["xdotool", "windowfocus", "--sync", xwindow], env=environment, check=True)
        check(wait_for(focused, 10), "the button has the focus at the start")
        pump(1)

        # Two spins from the keyboard: each stop's outcome is spoken once,
        # and none of the sectors passed on the way.
        for spin in (1, 2):
            log.mark()
            status_shown.clear()
            press("Return")
            started = wait_for(status_hidden, 10)
            stopped = wait_for(lambda: status.getState().contains(pyatspi.STATE_SHOWING), 30)
            check(started and stopped, f"spin {spin} is seen to start and stop")
            outcome = status.name
            wait_for(lambda: outcome in log.since_mark(), 10)
            pump(1)
            heard = log.since_mark()
            print(f"spin {spin} stops on {outcome!r}; Orca says", heard)
            check(heard.count(outcome) == 1, f"spin {spin}'s outcome {outcome!r} is spoken once: {heard}")
            check(len(heard) <= 4, f"spin {spin} says no more than its key and outcome: {heard}")
            check(focused(), f"the focus stays on the button after spin {spin}")

        # A digit opens one cell: the letter is spoken.
        log.mark()
        press("6")
        check(wait_for(lambda: "Ф" in log.since_mark(), 10), f"the digit 6 is heard as Ф: {log.since_mark()}")
        check(cells[5].name == "Буква 6 из 10: Ф", f"cell 6 reads {cells[5].name!r}")
        # A letter opens two cells: the letter and their numbers.
        log.mark()
        press("Cyrillic_o")
        wanted = "О, буквы 3 и 5"
        check(wait_for(lambda: wanted in log.since_mark(), 10), f"the letter О is heard as {wanted!r}: {log.since_mark()}")
        check(focused(), "the focus stays on the button after the keys")
        pump(0.5)
        print("the keys: Orca says", log.since_mark())
    finally:
        for process in (game, orca, server):
            if process is None:
                continue
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]))
    finish()
