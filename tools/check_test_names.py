#!/usr/bin/env python3
"""Fails naming every test whose name carries raw bytes or a printed parameter.

Such names change between runs (they print addresses and padding), so a `ctest -R` filter copied from one run
matches nothing in the next. Run with the ctest program and the build folder.
"""
import subprocess
import sys

BAD = ("byte object", "GetParam")


def main():
    ctest, build = sys.argv[1], sys.argv[2]
    listing = subprocess.run([ctest, "-N", "--test-dir", build], capture_output=True, text=True, check=True).stdout
    bad = [line.strip() for line in listing.splitlines() if any(b in line for b in BAD)]
    for line in bad:
        print("unstable test name: " + line)
    if bad:
        print("give the suite a name generator, and its gtest_discover_tests NO_PRETTY_VALUES")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
