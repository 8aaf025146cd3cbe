"""What the AT-SPI tests share: a private Xvfb display, children that end
with the test, AT-SPI's event loop pumped while waiting, and the checks."""
import ctypes
import signal
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

PR_SET_PDEATHSIG = 1
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what, file=sys.stderr)


def die_with_this_process():
    ctypes.CDLL(None).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def start_display():
    """A private Xvfb on a free display: the server and its name."""
    server = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                              stdout=subprocess.PIPE, preexec_fn=die_with_this_process)
    return server, ":" + server.stdout.readline().decode().strip()


def pump(seconds):
    """Lets AT-SPI's events come in for a while."""
    deadline = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < deadline:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def wait_for(condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            if condition():
                return True
        except GLib.Error:
            pass  # the tree is changing under us
        pump(0.1)
    return False


def read(accessible):
    """What a screen reader reads of it: its role, name and description. The
    role is AT-SPI's number, the same on every release; its English name is
    at-spi2-core's and changes between them."""
    return accessible.getRole(), accessible.name, accessible.description


def shown(reading):
    """A reading put for a message: the role by pyatspi's constant."""
    role, *texts = reading
    return (str(pyatspi.Role(int(role))), *texts)


def find_application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def wait_for_window(name, controls, seconds=30):
    """The window of the running program with this name, once it shows its
    controls on the accessibility bus; None if it never does."""
    found = []

    def shown():
        app = find_application(name)
        if app is not None and app.childCount > 0 and app.getChildAtIndex(0).childCount >= controls:
            found.append(app.getChildAtIndex(0))
            return True
        return False

    return found[-1] if wait_for(shown, seconds) else None


def finish():
    print(f"{0 if failures else 1} passed, {len(failures)} failed")
    sys.exit(1 if failures else 0)
