"""The Debian package that CPack makes from this build: exactly the shell's files (never a test
program), the identity's name and version, dependencies computed from the executable that apt
can meet here, AppStream metainfo that validates and agrees with the identity and the desktop
entry, and an executable that is the production shell and finds every library it needs."""

import configparser
import os
import re
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

from identity_test_support import ARGS, identity_record, main
from package_support import checked, make_debian_package, run


class DebianPackage(unittest.TestCase):
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        cls.deb = make_debian_package(os.path.join(cls.scratch.name, "package"))
        cls.root = os.path.join(cls.scratch.name, "root")
        checked("dpkg-deb", "-x", cls.deb, cls.root)
        cls.record = identity_record()
        identifier = cls.record["identifier"]
        cls.desktop_entry = f"usr/share/applications/{identifier}.desktop"
        cls.metainfo = f"usr/share/metainfo/{identifier}.metainfo.xml"

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def field(self, name):
        return checked("dpkg-deb", "-f", self.deb, name).strip()

    def desktop_comment(self):
        parser = configparser.ConfigParser(interpolation=None)
        parser.optionxform = str
        parser.read(os.path.join(self.root, self.desktop_entry), encoding="utf-8")
        return parser["Desktop Entry"]["Comment"]

    def test_holds_exactly_the_shell_files_owned_by_root(self):
        identifier = self.record["identifier"]
        icon = "usr/share/icons/hicolor/{0}/apps/" + identifier + ".png"
        expected = {
            "usr/bin/vornake": "-rwxr-xr-x",
            self.desktop_entry: "-rw-r--r--",
            icon.format("32x32"): "-rw-r--r--",
            icon.format("128x128"): "-rw-r--r--",
            icon.format("256x256"): "-rw-r--r--",
            self.metainfo: "-rw-r--r--",
        }
        files = {}
        for line in checked("dpkg-deb", "-c", self.deb).splitlines():
            mode, owner, _size, _date, _time, path = line.split(None, 5)
            with self.subTest(path=path):
                self.assertEqual(owner, "root/root")
            if not mode.startswith("d"):
                files[path.removeprefix("./")] = mode
        self.assertEqual(files, expected)

    def test_control_fields(self):
        architecture = checked("dpkg", "--print-architecture").strip()
        expected = [
            ("Package", self.record["package_name"]),
            ("Version", self.record["version"]),
            ("Architecture", architecture),
            # The first line of the description is the desktop entry's comment.
            ("Description", lambda value: value.splitlines()[0] == self.desktop_comment()),
            ("Maintainer", re.compile(r"^[^<>]+ <[^<>@\s]+@[^<>@\s]+>$").match),
        ]
        for name, want in expected:
            with self.subTest(field=name):
                value = self.field(name)
                if callable(want):
                    self.assertTrue(want(value), value)
                else:
                    self.assertEqual(value, want)

    def library_packages(self):
        """The packages that hold the libraries the packaged executable names (NEEDED), as
        the dynamic linker finds them here."""
        executable = os.path.join(self.root, "usr/bin/vornake")
        needed = re.findall(r"\(NEEDED\)\s+Shared library: \[(.+)\]",
                            checked("readelf", "--dynamic", executable))
        found = dict(re.findall(r"(?m)^\s*(\S+) => (/\S+)", checked("ldd", executable)))
        packages = set()
        for library in needed:
            path = found[library]
            # Debian 12 registers a library under /lib or /usr/lib; ldd may name either.
            other = path[len("/usr"):] if path.startswith("/usr/") else "/usr" + path
            owners = run("dpkg", "--search", path).stdout or checked("dpkg", "--search", other)
            packages.add(owners.split(":")[0])
        return packages

    def test_dependencies_are_computed_from_the_executable(self):
        depends = self.field("Depends")
        names = {part.split()[0] for part in re.split(r"[,|]", depends)}
        self.assertEqual(names, self.library_packages())
        for name in ["libgtk-3-0", "libwebkit2gtk-4.1-0"]:
            with self.subTest(package=name):
                self.assertIn(name, names)

    def test_apt_can_install_it_here(self):
        simulated = checked("apt-get", "install", "--simulate", "--no-install-recommends",
                            self.deb)
        self.assertRegex(simulated, rf"(?m)^Inst {re.escape(self.record['package_name'])} ")

    def test_metainfo_validates(self):
        metainfo = os.path.join(self.root, self.metainfo)
        for command in [("appstreamcli", "validate", "--no-net", metainfo),
                        # The installed tree: the metainfo with the desktop entry it launches.
                        ("appstreamcli", "validate-tree", "--no-net", self.root)]:
            with self.subTest(command=command[1]):
                checked(*command)

    def test_metainfo_follows_the_identity_and_the_desktop_entry(self):
        component = ElementTree.parse(os.path.join(self.root, self.metainfo)).getroot()
        identifier = self.record["identifier"]
        expected = [
            ("id", identifier),
            ("name", self.record["product_name"]),
            ("summary", self.desktop_comment()),
            ("developer_name", self.record["authors"]),
            ("launchable[@type='desktop-id']", os.path.basename(self.desktop_entry)),
            ("provides/binary", "vornake"),
            ("metadata_license", "CC0-1.0"),
        ]
        self.assertEqual(component.get("type"), "desktop-application")
        for path, value in expected:
            with self.subTest(element=path):
                self.assertEqual([element.text for element in component.findall(path)], [value])
        self.assertTrue(component.findall("content_rating[@type='oars-1.1']/content_attribute"))

    def test_executable_is_the_production_shell(self):
        with open(os.path.join(self.root, "usr/bin/vornake"), "rb") as file:
            executable = file.read()
        for text, present in [(ARGS.app_url, True), (ARGS.launcher, True),
                              (ARGS.test_app_url, False)]:
            with self.subTest(text=text):
                self.assertEqual(text.encode() in executable, present)

    def test_executable_finds_every_library(self):
        linked = checked("ldd", os.path.join(self.root, "usr/bin/vornake"))
        self.assertNotIn("not found", linked)
        self.assertIn("libwebkit2gtk-4.1.so", linked)


if __name__ == "__main__":
    main("--record", "--cpack", "--build-dir", "--app-url", "--launcher", "--test-app-url")
