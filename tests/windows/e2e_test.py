#!/usr/bin/env python3
"""The Windows program end to end under wine, as an operator runs it: installed (its data folder in
the common application data folder), fed by a timing server on 127.0.0.1 on the Linux side, checked
through its log, a screenshot of its window and its tray menu's Exit. Runs on an X display with a
notification area (tests/e2e/RunUnderXvfb.sh gives one).

Usage: e2e_test.py --bin BUILD/bin --prefix WINEPREFIX --wine WINE64 --output FOLDER [--exe NAME]
"""
import argparse
import os
import re
import socket
import subprocess
import sys
import time

PATIENCE = 60  # seconds; every wait polls and returns as soon as it can

RESULT = ("kq06\\1\\10.0\\FRA\\10KM\\1\\1\\1\\42\\MARTIN\\Julien\\M\\SEM\\Senior\\AC Rennes"
          "\\00:31:45\\20\\2")
CORRECTION = ("kq06\\1\\10.0\\FRA\\10KM\\1\\1\\1\\42\\MARTIN\\Julien\\M\\SEM\\Senior\\AC Rennes"
              "\\00:31:40\\20\\1")
# A woman with an accented name: her line stands beside the man's.
SECOND = ("kq06\\1\\10.0\\BEL\\10KM\\2\\1\\1\\7\\PEETERS\\L\xe9a\\F\\SEF\\Senior\\RC Gent"
          "\\00:33:02\\20\\2")


def wait_until(check, timeout=PATIENCE, step=0.2):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = check()
        if value:
            return value
        time.sleep(step)
    return None


class Check:
    def __init__(self):
        self.failures = []

    def __call__(self, ok, what):
        print(("  ok     " if ok else "  FAILED ") + what, flush=True)
        if not ok:
            self.failures.append(what)
        return ok


class TimingServer:
    """The timing software: one client at a time on 127.0.0.1, lines sent when asked."""

    def __init__(self):
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(1)
        self.listener.settimeout(PATIENCE)
        self.port = self.listener.getsockname()[1]
        self.client = None

    def accept(self):
        try:
            self.client, _ = self.listener.accept()
            return True
        except socket.timeout:
            return False

    def send(self, text):
        self.client.sendall(text.encode("cp1252"))

    def close(self):
        for sock in (self.client, self.listener):
            if sock:
                sock.close()


def colour_counts(png):
    """Pixels per colour of a screenshot, from ImageMagick's histogram."""
    out = subprocess.run(["convert", png, "-format", "%c", "histogram:info:-"],
                         capture_output=True, text=True, check=True).stdout
    counts = {}
    for line in out.splitlines():
        match = re.match(r"\s*(\d+): \(\s*(\d+),\s*(\d+),\s*(\d+)", line)
        if match:
            counts[tuple(int(v) for v in match.groups()[1:])] = int(match.group(1))
    return counts


def screenshot(path):
    subprocess.run(["import", "-window", "root", path], check=True)
    return colour_counts(path)


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout.split()


def tray_icon():
    """The program's icon: the small window wine docks into the notification area (trayer)."""
    for tray in xdotool("search", "--class", "trayer"):
        tree = subprocess.run(["xwininfo", "-tree", "-id", tray], capture_output=True, text=True).stdout
        for line in tree.splitlines():
            match = re.match(r"\s+(0x[0-9a-f]+) .*?(\d+)x(\d+)\+", line)
            if match and 8 <= int(match.group(2)) <= 64 and 8 <= int(match.group(3)) <= 64:
                return str(int(match.group(1), 16))
    return None


def menu_windows():
    """Visible windows as tall as a menu (a tooltip is not)."""
    found = set()
    for window in xdotool("search", "--onlyvisible", "--name", ""):
        geometry = " ".join(xdotool("getwindowgeometry", window))
        match = re.search(r"Geometry: (\d+)x(\d+)", geometry)
        if match and 100 <= int(match.group(2)) < 600 and int(match.group(1)) < 600:
            found.add(window)
    return found


def choose_from_tray_menu(keys):
    """Right-click on the tray icon and, once its menu is open, the keys that choose an item."""
    icon = wait_until(tray_icon)
    if not icon:
        return False
    for _ in range(5):
        before = menu_windows()
        xdotool("mousemove", "--window", icon, "8", "8", "click", "3")
        if wait_until(lambda: len(menu_windows() - before) > 0, timeout=5):
            time.sleep(0.5)
            xdotool("key", "--delay", "150", *keys)
            return True
    return False


def end_of_session(args, env, data, log, check):
    """A log-off or shut-down ends the program as Exit does: Windows (here wine's wineboot) asks
    every window whether the session may end, tells it that it does, and then ends the process."""
    os.remove(os.path.join(data, "Brevane.ini"))
    before = len(log())
    program = subprocess.Popen([args.wine, args.exe], cwd=args.bin, env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        check(wait_until(lambda: "STARTING BREVANE" in log()[before:]), "started again")
        time.sleep(2)
        subprocess.run([args.wine, "wineboot", "--end-session"], env=env, timeout=120,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        check(wait_until(lambda: "The session ends: ending as on Exit\n" in log()[before:] and
                         "ENDING BREVANE" in log()[before:]), "the end of the session ends it as Exit does")
        check(wait_until(lambda: program.poll() is not None, timeout=30), "and the process is gone")
        with open(os.path.join(data, "Brevane.ini"), encoding="cp1252") as ini:
            check(re.search(r"^Left=\d+", ini.read(), re.M) is not None,
                  "with the reduced window's place saved")
    finally:
        if program.poll() is None:
            program.kill()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--wine", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--exe", default="brevane.exe")
    args = parser.parse_args()
    os.makedirs(args.output, exist_ok=True)
    check = Check()

    data = os.path.join(args.prefix, "drive_c", "ProgramData", "Ostrel", "Brevane")
    os.makedirs(data, exist_ok=True)
    server = TimingServer()
    with open(os.path.join(data, "Brevane.ini"), "w", newline="\r\n", encoding="cp1252") as ini:
        ini.write(f"[Connection]\nHost=127.0.0.1\nPort={server.port}\nReconnectSeconds=3\n"
                  "[Settings]\nLogLevel=100\nLanguage=fr\n")
    log_path = os.path.join(data, "logfiles", "Brevane.log")

    def log():
        try:
            with open(log_path, encoding="cp1252") as file:
                return file.read()
        except OSError:
            return ""

    env = dict(os.environ, WINEPREFIX=args.prefix, WINEDEBUG="-all", LANG="fr_FR.UTF-8", TZ="UTC")
    with open(os.path.join(args.output, "wine.log"), "w") as wine_log:
        program = subprocess.Popen([args.wine, args.exe], cwd=args.bin, env=env,
                                   stdout=wine_log, stderr=subprocess.STDOUT)
    try:
        check(server.accept(), "the program connects to the timing server on 127.0.0.1")
        connected = f"Tray: Brevane - Connect\xe9 \xe0 127.0.0.1 sur le port {server.port}"
        check(wait_until(lambda: connected in log()), "its log in the data folder says it is connected")
        check(tray_icon() is not None, "its icon stands in the notification area")

        server.send(RESULT + "\r\n" + RESULT + "\n" + CORRECTION + "\n" + SECOND + "\n")
        check(wait_until(lambda: all(t in log() for t in (
            "Handling new result", "Duplicate result found", "Runner Time correction result"))),
            "the log records the result, the duplicate and the correction")

        # The reduced window of a new user: dark blue bands, the rank in pale green.
        shot = os.path.join(args.output, "windows-results.png")
        counts = wait_until(lambda: (lambda c: c if c.get((0, 0, 72), 0) > 2000 and
                                     c.get((152, 251, 152), 0) > 80 else None)(screenshot(shot)))
        check(counts is not None, f"the result bands and their rank colour are on the screen ({shot})")

        about = os.path.join(args.output, "windows-about.png")
        if check(choose_from_tray_menu(["Up", "Return"]), "the tray menu opens and chooses About"):
            time.sleep(2)
            screenshot(about)
            xdotool("key", "Escape")
            time.sleep(1)

        server.close()
        not_connected = "Tray: Brevane - Non connect\xe9"
        check(wait_until(lambda: log().rstrip().endswith(not_connected) or
                         log().count(not_connected) > 1), "the log says when the timing software goes")

        chosen = None
        for _ in range(3):
            if not choose_from_tray_menu(["Up", "Up", "Return"]):
                break
            chosen = time.monotonic()
            try:
                program.wait(timeout=20)
                break
            except subprocess.TimeoutExpired:
                xdotool("key", "Escape")
        ended = program.poll() is not None
        check(ended, "Exit in the tray menu ends the program"
              + (f" ({time.monotonic() - chosen:.1f} s)" if ended and chosen else ""))
        check("ENDING BREVANE" in log(), "the log says it ended on purpose")
        with open(os.path.join(data, "Brevane.ini"), encoding="cp1252") as ini:
            check(re.search(r"^Left=\d+", ini.read(), re.M) is not None,
                  "Exit saved the reduced window's place in the settings file")
        end_of_session(args, env, data, log, check)
    finally:
        if program.poll() is None:
            program.kill()
        server.close()
    print(f"windows end to end: {len(check.failures)} failed", flush=True)
    return 1 if check.failures else 0


if __name__ == "__main__":
    sys.exit(main())
