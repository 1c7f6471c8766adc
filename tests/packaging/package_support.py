"""What the Debian package's tests share: running a command that must succeed, and making the
package from the build folder given with --build-dir, with the cpack given with --cpack."""

import glob
import os
import subprocess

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
