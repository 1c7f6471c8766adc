"""What the identity's Python tests share: their command-line paths and the identity record."""

import argparse
import json
import subprocess
import sys
import unittest

ARGS = argparse.Namespace()


def main(*options):
    """Reads each of `options` (all required) into ARGS, then runs the module's tests."""
    parser = argparse.ArgumentParser()
    for option in options:
        parser.add_argument(option, required=True)
    _, rest = parser.parse_known_args(namespace=ARGS)
    unittest.main(module="__main__", argv=[sys.argv[0], *rest])


def identity_record():
    """The identity record as printed by the program given with --record."""
    printed = subprocess.run([ARGS.record], check=True, capture_output=True, text=True)
    return json.loads(printed.stdout)
