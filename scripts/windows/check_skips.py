#!/usr/bin/env python3
"""Fails when a line of tests/windows-skips.txt names nothing: a test file that is not there, or a
GoogleTest pattern that matches no test of the Windows test programs (their --gtest_list_tests
outputs are given), so that a renamed test is not skipped for ever unseen.

Usage: check_skips.py SKIPS_FILE TESTS_FOLDER LIST_OUTPUT...
"""
import fnmatch
import os
import sys


def test_names(list_outputs):
    names, suite = set(), None
    for path in list_outputs:
        with open(path, encoding="utf-8", errors="replace") as listing:
            for line in listing:
                if not line.strip() or line.startswith(("Running", "Note:")):
                    continue
                if not line.startswith(" "):
                    suite = line.split()[0]
                elif suite:
                    names.add(suite + line.split()[0])
    return names


def main(skips_path, tests_folder, list_outputs):
    names = test_names(list_outputs)
    unmatched = []
    with open(skips_path, encoding="utf-8") as skips:
        for line in skips:
            if line.startswith("#") or not line.strip():
                continue
            fields = line.rstrip("\n").split("\t")
            target = fields[1] if fields[0].startswith("TZ=") else fields[0]
            if target.endswith(".cpp"):
                if not os.path.isfile(os.path.join(tests_folder, target)):
                    unmatched.append(target)
            elif not any(fnmatch.fnmatchcase(name, target) for name in names):
                unmatched.append(target)
    for target in unmatched:
        print(f"  FAILED {os.path.basename(skips_path)} names {target}, which is no test here")
    return 1 if unmatched else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3:]))
