"""The package a release is made from (a build without sanitizers, in an optimised
configuration), as Debian judges a package: lintian finds no error and no warning in it, and
hardening-check finds its executable built with every hardening Debian builds with."""

import os
import re

from identity_test_support import main
from package_support import PackageTestCase, run


class ReleasePackage(PackageTestCase):

    def test_lintian_finds_no_error_or_warning(self):
        # The tags are on standard output; run as root, lintian warns about that on standard
        # error, which is no finding about the package.
        done = run("lintian", "--display-info", "--no-tag-display-limit", self.deb)
        tags = [line for line in done.stdout.splitlines() if re.match(r"^[EW]: ", line)]
        self.assertEqual(tags, [], done.stdout)
        self.assertEqual(done.returncode, 0, f"{done.stdout}{done.stderr}")

    def test_executable_is_hardened(self):
        # Control-flow protection is built in (-fcf-protection) but cannot show: the linker
        # marks an executable only when every object in it is marked, and Debian 12's C library
        # start files (Scrt1.o, crti.o) are not. Stack clash protection, which hardening-check
        # cannot tell from the instructions of a stripped executable, it reports as unknown.
        done = run("hardening-check", "--nocfprotection", os.path.join(self.root, "usr/bin/vornake"))
        findings = dict(re.findall(r"(?m)^ (.+?): (.*)$", done.stdout))
        for check in ["Position Independent Executable", "Stack protected",
                      "Fortify Source functions", "Read-only relocations", "Immediate binding"]:
            with self.subTest(check=check):
                self.assertRegex(findings.get(check, "missing"), r"^yes\b", done.stdout)
        self.assertEqual(done.returncode, 0, f"{done.stdout}{done.stderr}")


if __name__ == "__main__":
    main("--record", "--cpack", "--build-dir")
