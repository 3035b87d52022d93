"""The command line every browser test takes: the program under test and the folder for its
screenshots; what else is given goes to unittest."""

import argparse
import os
import sys
import unittest

# Filled by main() before any test runs; the tests read it when they start the program.
OPTIONS = argparse.Namespace(program=None, output=None)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--program', required=True)
    parser.add_argument('--output', required=True)
    parsed, rest = parser.parse_known_args()
    vars(OPTIONS).update(vars(parsed))
    os.makedirs(OPTIONS.output, exist_ok=True)
    unittest.main(module='__main__', argv=[sys.argv[0]] + rest, verbosity=2)
