"""Fails when a test of a build folder has no TIMEOUT property, naming each such test: without
one, a test that hangs holds the whole run for ctest's default 25 minutes. The tests of a test
program not built yet (its stand-in "<program>_NOT_BUILT") are checked once it is built.

Usage: test_timeouts.py <ctest> <build folder>
"""
import json
import subprocess
import sys


def untimed_tests(ctest, build_folder):
    listing = subprocess.run([ctest, "--test-dir", build_folder, "--show-only=json-v1"],
                             check=True, capture_output=True, text=True).stdout
    return [test["name"] for test in json.loads(listing)["tests"]
            if not test["name"].endswith("_NOT_BUILT")
            and not any(p["name"] == "TIMEOUT" for p in test.get("properties", []))]


def main():
    ctest, build_folder = sys.argv[1:]
    untimed = untimed_tests(ctest, build_folder)
    if untimed:
        print("these tests have no TIMEOUT:\n" + "".join(f"  {name}\n" for name in untimed),
              end="")
        return 1
    print("every test has a TIMEOUT")
    return 0


if __name__ == "__main__":
    sys.exit(main())
