#!/usr/bin/env python3
"""The Windows installer under wine, as a user without administrator rights runs it: a silent
install (/S), the installed program started with its demo race and showing results, then a silent
uninstall that removes the program folder, its Start menu entry and its registry entries but keeps
the data folder with the settings and the records. Runs on an X display (tests/e2e/RunUnderXvfb.sh).

Usage: installer_test.py --setup SETUP.exe --prefix WINEPREFIX --wine WINE64 --output FOLDER
"""
import argparse
import glob
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_test import Check, screenshot, wait_until  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--setup", required=True)
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--wine", required=True)
    parser.add_argument("--output", required=True)
    args = parser.parse_args()
    os.makedirs(args.output, exist_ok=True)
    check = Check()
    env = dict(os.environ, WINEPREFIX=args.prefix, WINEDEBUG="-all", TZ="UTC")
    wine_log = open(os.path.join(args.output, "installer-wine.log"), "w")

    def wine(*command, wait=True):
        process = subprocess.Popen([args.wine, *command], env=env, stdout=wine_log, stderr=subprocess.STDOUT)
        return process.wait(timeout=300) if wait else process

    def user_registry():
        # wine writes the user's registry to this text file when its server ends, key names with
        # doubled backslashes
        subprocess.run([os.path.join(os.path.dirname(args.wine), "wineserver"), "-w"], env=env, check=True)
        with open(os.path.join(args.prefix, "user.reg"), encoding="latin-1") as registry:
            return registry.read()

    users = glob.glob(os.path.join(args.prefix, "drive_c", "users", "*", "AppData", "Local"))
    local = [u for u in users if "Public" not in u][0]
    program = os.path.join(local, "Programs", "Brevane")
    data = os.path.join(args.prefix, "drive_c", "ProgramData", "Ostrel", "Brevane")
    start_menu = glob.glob(os.path.join(args.prefix, "drive_c", "users", "*", "AppData", "Roaming",
                                        "Microsoft", "Windows", "Start Menu", "Programs"))

    check(wine(args.setup, "/S") == 0, "the installer runs silently without administrator rights")
    check(os.path.isfile(os.path.join(program, "brevane.exe")), f"the program is in {program}")
    check(all(os.path.isfile(os.path.join(program, f)) for f in (
        "uninstall.exe", "Brevane.pdf", "Brevane-Samples.txt", "platforms/qwindows.dll", "flags/FRA.jpg")),
          "its program folder holds the uninstaller, the help, the samples, the plugins and the flags")
    check(not os.path.exists(os.path.join(program, "Brevane.portable")), "it is installed, not portable")
    check(any(os.path.isfile(os.path.join(m, "Brevane.lnk")) for m in start_menu), "a Start menu entry")
    check("Uninstall\\\\Brevane" in user_registry(), "Windows lists it among the installed programs")

    demo = subprocess.Popen([args.wine, os.path.join(program, "brevane.exe"), "--demo"], env=env,
                            cwd=program, stdout=wine_log, stderr=subprocess.STDOUT)
    shot = os.path.join(args.output, "installed-demo.png")
    # The demo's maximised window: result bands (men's dark blue, women's two purples) with their
    # ranks in pale green.
    bands = ((0, 0, 72), (58, 0, 58), (82, 0, 82))
    shown = wait_until(lambda: (lambda c: sum(c.get(b, 0) for b in bands) > 100000 and
                                c.get((152, 251, 152), 0) > 2000)(screenshot(shot)), timeout=90, step=1)
    check(shown, f"the installed program's demo shows results ({shot})")
    log = os.path.join(data, "logfiles", "Brevane.log")
    check(os.path.isfile(log) and "STARTING BREVANE" in open(log, encoding="cp1252").read(),
          "it keeps its log in the data folder")
    demo.kill()
    demo.wait()
    wine("wineboot", "-k")  # ends what the demo left running

    records = os.path.join(data, "records")
    os.makedirs(records, exist_ok=True)
    with open(os.path.join(records, "kept.db"), "w") as keep:
        keep.write("a record of the day")
    # A file of the user's in the program folder (any folder can be chosen to install in).
    notes = os.path.join(program, "notes.txt")
    with open(notes, "w") as keep:
        keep.write("the user's own")
    check(wine(os.path.join(program, "uninstall.exe"), "/S") == 0, "the uninstaller runs silently")
    # The uninstaller runs from a copy of itself, so the files go a moment after it returns.
    check(wait_until(lambda: not os.path.exists(os.path.join(program, "brevane.exe")), timeout=60),
          "it removes the program")
    check(wait_until(lambda: sorted(os.listdir(program)) == ["notes.txt"], timeout=30),
          "and all it installed, but not the user's file")
    os.remove(notes)
    check(wine(args.setup, "/S") == 0 and wine(os.path.join(program, "uninstall.exe"), "/S") == 0 and
          wait_until(lambda: not os.path.exists(program), timeout=60), "an emptied program folder goes too")
    check(not any(os.path.exists(os.path.join(m, "Brevane.lnk")) for m in start_menu),
          "and the Start menu entry")
    check("Uninstall\\\\Brevane" not in user_registry(), "and its entry among the installed programs")
    check(os.path.isfile(os.path.join(data, "Brevane.ini")), "the settings file is kept")
    check(os.path.isfile(os.path.join(records, "kept.db")), "the records are kept")
    print(f"windows installer: {len(check.failures)} failed", flush=True)
    return 1 if check.failures else 0


if __name__ == "__main__":
    sys.exit(main())
