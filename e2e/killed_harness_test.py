#!/usr/bin/python3
"""A test binary of the end-to-end harness that is killed, as a cancelled
CI job kills it, leaves neither its Xvfb nor its game running.

usage: killed_harness_test.py <game_e2e_tests>
"""
import ctypes
import os
import signal
import subprocess
import sys
import time

PR_SET_CHILD_SUBREAPER = 36


def children(pid):
    """The processes whose parent is pid, by their command name."""
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            with open(f"/proc/{entry}/comm") as comm:
                name = comm.read().strip()
        except OSError:
            continue
        if int(fields[1]) == pid:
            found[int(entry)] = name
    return found


def running(pid):
    """Alive and not a zombie."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def wait_for(condition, seconds):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.05)
    return True


def reap():
    """Orphans come to this process, their subreaper: collect the dead."""
    try:
        while os.waitpid(-1, os.WNOHANG)[0] > 0:
            pass
    except ChildProcessError:
        pass


def check(binary, sig):
    test = subprocess.Popen([binary, "--gtest_filter=GameOnX.SpinEndsWithTheStatusLineOverASector"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    seen = {}

    def server_and_game_up():
        seen.update(children(test.pid))
        names = set(seen.values())
        return "Xvfb" in names and "wheelword1" in names

    if not wait_for(server_and_game_up, 60):
        test.kill()
        test.wait()
        return [f"{signal.Signals(sig).name}: the test did not start Xvfb and the game (saw {seen})"]
    test.send_signal(sig)
    test.wait()

    def all_gone():
        reap()
        return not any(running(pid) for pid in seen)

    if wait_for(all_gone, 20):
        print(f"{signal.Signals(sig).name}: {sorted(seen.values())} ended with the test")
        return []
    left = {pid: name for pid, name in seen.items() if running(pid)}
    for pid in left:
        os.kill(pid, signal.SIGKILL)
    return [f"{signal.Signals(sig).name}: left running after the test was killed: {left}"]


def main():
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        print("cannot become a subreaper", file=sys.stderr)
        return 1
    failures = []
    for sig in (signal.SIGKILL, signal.SIGTERM):
        failures += check(sys.argv[1], sig)
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
