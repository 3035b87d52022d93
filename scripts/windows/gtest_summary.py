#!/usr/bin/env python3
"""Prints one line for a GoogleTest JSON report: passed, failed (named) and skipped (named, with
the message the test gave, from its output). Exits 1 when a test failed or did not complete, when
none passed, or when the report is missing."""
import json
import sys


def skip_messages(output_path):
    """The message after each "Skipped" in GoogleTest's output, by test name."""
    messages, test = {}, None
    try:
        with open(output_path, encoding="utf-8", errors="replace") as output:
            lines = output.read().splitlines()
    except OSError:
        return messages
    for number, line in enumerate(lines):
        if line.startswith("[ RUN      ] "):
            test = line[len("[ RUN      ] "):].strip()
        elif line.endswith(": Skipped") and test and number + 1 < len(lines):
            messages[test] = lines[number + 1].strip()
    return messages


def main(report_path, label, output_path):
    try:
        with open(report_path, encoding="utf-8") as report:
            report = json.load(report)
    except (OSError, ValueError) as error:
        print(f"{label}: no report ({error}): the program did not finish")
        return 1
    passed, failed, skipped = 0, [], []
    messages = skip_messages(output_path)
    for suite in report.get("testsuites", []):
        for test in suite.get("testsuite", []):
            name = f"{suite['name']}.{test['name']}"
            if test.get("failures") or test.get("result") not in ("COMPLETED", "SKIPPED"):
                failed.append(name)
            elif test.get("result") == "SKIPPED":
                skipped.append(f"{name}: {messages.get(name, 'skipped without a message')}")
            else:
                passed += 1
    print(f"{label}: {passed} passed, {len(failed)} failed, {len(skipped)} skipped by the test itself")
    for name in failed:
        print(f"  FAILED {name}")
    for line in skipped:
        print(f"  skipped {line}")
    with open(report_path + ".skips", "w", encoding="utf-8") as out:
        out.write("".join(line + "\n" for line in skipped))
    if passed == 0:
        print(f"  FAILED no test ran: the filter or the list of skips names nothing here")
    return 1 if failed or passed == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3]))
