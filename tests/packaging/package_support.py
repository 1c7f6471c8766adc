"""What the Debian package's tests share: running a command that must succeed, making the
package from the build folder given with --build-dir, with the cpack given with --cpack, and a
test case that has that package made and unpacked once for its tests."""

import glob
import os
import subprocess
import tempfile
import unittest

from identity_test_support import ARGS


def run(*command):
    return subprocess.run(command, capture_output=True, text=True)


def checked(*command):
    """The command's standard output; fails with its status and output unless it succeeds."""
    done = run(*command)
    if done.returncode != 0:
        raise AssertionError(f"{' '.join(command)}: status {done.returncode}\n"
                             f"{done.stdout}{done.stderr}")
    return done.stdout


def make_debian_package(folder):
    """Makes the package into `folder` and returns its path: the one .deb there."""
    checked(ARGS.cpack, "-G", "DEB", "--config",
            os.path.join(ARGS.build_dir, "CPackConfig.cmake"), "-B", folder)
    packages = glob.glob(os.path.join(folder, "*.deb"))
    assert len(packages) == 1, packages
    return packages[0]


class PackageTestCase(unittest.TestCase):
    """Makes the package once, into a scratch folder, and unpacks it there: `deb` is the
    package, `root` the folder its files are unpacked into."""

    maxDiff = None

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        cls.deb = make_debian_package(os.path.join(cls.scratch.name, "package"))
        cls.root = os.path.join(cls.scratch.name, "root")
        checked("dpkg-deb", "-x", cls.deb, cls.root)

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()
