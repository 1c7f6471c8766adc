"""The Debian package as a user gets it: CPack makes it from this build, apt installs it into
this machine (as root, or through sudo without a password), and the installed `vornake`, on a
virtual display with a home of its own, opens its window titled with the product name, ends
with status 0 on SIGTERM, and has then written its window state file under that home. A package
that was not installed before the test is removed after it."""

import os
import pathlib
import signal
import subprocess
import tempfile
import unittest

import harness
from identity_test_support import identity_record, main
from package_support import checked, make_debian_package
from window_state_file import StateFile

INSTALLED_SHELL = pathlib.Path("/usr/bin/vornake")


def as_root():
    """The command prefix that runs a command as root, or None when there is none without a
    password."""
    if os.geteuid() == 0:
        return []
    sudo = subprocess.run(["sudo", "-n", "true"], capture_output=True)
    return ["sudo", "-n"] if sudo.returncode == 0 else None


def installed(package):
    status = subprocess.run(["dpkg-query", "-W", "-f=${Status}", package],
                            capture_output=True, text=True).stdout
    return status == "install ok installed"


class InstalledPackage(unittest.TestCase):
    def setUp(self):
        root = as_root()
        if root is None:
            self.skipTest("installing a package needs root or sudo without a password")
        self.record = identity_record()
        scratch = self.enterContext(tempfile.TemporaryDirectory())
        deb = make_debian_package(os.path.join(scratch, "package"))
        package = self.record["package_name"]
        if not installed(package):
            self.addCleanup(checked, *root, "apt-get", "remove", "--yes", package)
        checked(*root, "env", "DEBIAN_FRONTEND=noninteractive", "apt-get", "install", "--yes",
                "--no-install-recommends", "--reinstall", deb)
        self.scratch = pathlib.Path(scratch)

    def test_installed_shell_opens_its_window_and_saves_its_state(self):
        desktop = self.enterContext(harness.Desktop(self.scratch / "desktop"))
        profile = harness.Profile(self.scratch / "profile")
        env = {**desktop.env, **profile.env(), "LANG": "C.UTF-8", "NO_AT_BRIDGE": "1",
               "GSETTINGS_BACKEND": "memory"}
        shell = self.enterContext(harness.Shell(INSTALLED_SHELL, env, self.scratch / "logs"))
        window = shell.window()
        name = self.record["product_name"]
        self.assertEqual(window.titles(), {"WM_NAME": name, "_NET_WM_NAME": name})

        shell.signal(signal.SIGTERM)
        self.assertEqual(shell.wait_exit(), 0, f"exit status\n{shell.stderr()}")
        self.assertIn("main", StateFile(profile).records())


if __name__ == "__main__":
    main("--record", "--cpack", "--build-dir")
