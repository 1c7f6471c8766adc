"""The Debian package that CPack makes from this build: exactly the shell's files (never a test
program), the identity's name and version, dependencies computed from the executable that apt
can meet here, AppStream metainfo that validates and agrees with the identity and the desktop
entry, Debian's changelog, copyright file and manual page, and an executable that is the
production shell and finds every library it needs."""

import configparser
import gzip
import os
import re
import subprocess
import xml.etree.ElementTree as ElementTree

from identity_test_support import ARGS, identity_record, main
from package_support import PackageTestCase, checked, run


class DebianPackage(PackageTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.record = identity_record()
        identifier = cls.record["identifier"]
        cls.desktop_entry = f"usr/share/applications/{identifier}.desktop"
        cls.metainfo = f"usr/share/metainfo/{identifier}.metainfo.xml"
        documents = f"usr/share/doc/{cls.record['package_name']}"
        cls.changelog = f"{documents}/changelog.gz"
        cls.copyright = f"{documents}/copyright"
        cls.manual_page = "usr/share/man/man1/vornake.1.gz"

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
            self.changelog: "-rw-r--r--",
            self.copyright: "-rw-r--r--",
            self.manual_page: "-rw-r--r--",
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

    def assert_compressed_as_debian_wants(self, path):
        """gzip -9n: no file name and no time stamp in the header, maximum compression."""
        with open(os.path.join(self.root, path), "rb") as file:
            header = file.read(10)
        self.assertEqual(header[:3], b"\x1f\x8b\x08", "not gzip with deflate")
        self.assertEqual(header[3] & 0x08, 0, "the header keeps the file name")
        self.assertEqual(header[4:8], bytes(4), "the header keeps a time stamp")
        self.assertEqual(header[8], 2, "not compressed with the maximum compression")

    def read_compressed(self, path):
        with gzip.open(os.path.join(self.root, path), "rt", encoding="utf-8") as file:
            return file.read()

    def test_changelog_is_debians_for_this_version(self):
        self.assert_compressed_as_debian_wants(self.changelog)
        text = os.path.join(self.scratch.name, "changelog")
        with open(text, "w", encoding="utf-8") as file:
            file.write(self.read_compressed(self.changelog))
        parsed = checked("dpkg-parsechangelog", "--file", text)
        fields = dict(re.findall(r"(?m)^(Source|Version|Maintainer|Distribution): (.*)$", parsed))
        self.assertEqual(fields, {
            "Source": self.record["package_name"],
            "Version": self.record["version"],
            "Maintainer": self.field("Maintainer"),
            "Distribution": "unstable",
        })

    def test_copyright_is_machine_readable_with_the_configured_holder_and_licence(self):
        with open(os.path.join(self.root, self.copyright), encoding="utf-8") as file:
            paragraphs = file.read().strip("\n").split("\n\n")
        fields = []
        for paragraph in paragraphs:
            self.assertNotRegex(paragraph, r"(?m)^\s*$", "an empty line inside a paragraph")
            fields.append(dict(re.findall(r"(?m)^(\S+): ?(.*(?:\n .*)*)", paragraph)))
        self.assertEqual(len(fields), 2, paragraphs)
        header, files = fields
        self.assertEqual(header["Format"],
                         "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
        self.assertEqual(header["Upstream-Name"], self.record["product_name"])
        with open(ARGS.license_file, encoding="utf-8") as file:
            license_lines = file.read().strip().splitlines()
        license_text = "".join(f"\n {line.rstrip() or '.'}" for line in license_lines)
        self.assertEqual(files, {
            "Files": "*",
            "Copyright": ARGS.copyright_holder,
            "License": ARGS.license + license_text,
        })

    def test_manual_page_says_what_the_program_keeps_and_how_it_ends(self):
        self.assert_compressed_as_debian_wants(self.manual_page)
        page = os.path.join(self.root, self.manual_page)
        # man's --warnings: groff's own warnings, as lintian asks them, go to standard error.
        # Lines wide enough for no line to break or hyphenate a path.
        done = subprocess.run(["man", "--warnings", "--local-file", page], capture_output=True,
                              text=True, env={**os.environ, "MANWIDTH": "1000",
                                              "LC_ALL": "C.UTF-8"})
        self.assertEqual((done.returncode, done.stderr), (0, ""))
        rendered = re.sub(r"\s+", " ", done.stdout)
        identifier = self.record["identifier"]
        for text in [
            f"vornake - the {self.record['product_name']} desktop app",
            f"{self.record['product_name']} {self.record['version']}",
            "It takes no options and no arguments",
            ARGS.app_url,
            f"$XDG_CONFIG_HOME/{identifier}/.window-state.json",
            f"~/.config/{identifier}/.window-state.json",
            f"$XDG_DATA_HOME/{identifier}/",
            f"$XDG_CACHE_HOME/{identifier}/",
            ".instance.lock",
            f"$XDG_RUNTIME_DIR/{identifier}/HASH.socket",
            "EXIT STATUS 0 The program ended normally",
            "1 An instance was already running",
            "SIGABRT",
        ]:
            with self.subTest(text=text):
                self.assertIn(text, rendered)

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
    main("--record", "--cpack", "--build-dir", "--app-url", "--launcher", "--test-app-url",
         "--copyright-holder", "--license", "--license-file")
