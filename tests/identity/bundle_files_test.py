"""The files that carry the identity outside the executable agree with the identity record:
the macOS bundle's Info.plist and entitlements, and the Linux desktop entry."""

import configparser
import plistlib
import posixpath
import subprocess
import unittest

from identity_test_support import ARGS, identity_record, main


class InfoPlist(unittest.TestCase):
    def test_identity_entries_follow_the_record(self):
        record = identity_record()
        with open(ARGS.info_plist, "rb") as file:
            info = plistlib.load(file)
        icns = [entry for entry in record["icon_list"] if entry.endswith(".icns")]
        expected = {
            "CFBundleIdentifier": record["identifier"],
            "CFBundleName": record["product_name"],
            "CFBundleDisplayName": record["product_name"],
            "CFBundleShortVersionString": record["version"],
            "CFBundleVersion": record["version_text"],
            "CFBundleIconFile": posixpath.basename(icns[0]),
            "CFBundleExecutable": "vornake",
            "CFBundlePackageType": "APPL",
            "LSMinimumSystemVersion": "12.0",
            "NSHighResolutionCapable": True,
        }
        for key, value in expected.items():
            with self.subTest(key=key):
                self.assertEqual(info.get(key), value)
        self.assertIn("voice room", info.get("NSMicrophoneUsageDescription", ""))

    def test_entitlements_are_exactly_audio_input(self):
        with open(ARGS.entitlements, "rb") as file:
            entitlements = plistlib.load(file)
        self.assertEqual(entitlements, {"com.apple.security.device.audio-input": True})


class DesktopEntry(unittest.TestCase):
    def test_is_valid(self):
        validated = subprocess.run([ARGS.desktop_file_validate, ARGS.desktop_entry],
                                   capture_output=True, text=True)
        self.assertEqual(validated.returncode, 0, validated.stdout + validated.stderr)
        self.assertEqual(validated.stdout + validated.stderr, "")

    def test_names_the_application_by_the_record(self):
        record = identity_record()
        self.assertEqual(posixpath.basename(ARGS.desktop_entry), record["identifier"] + ".desktop")
        parser = configparser.ConfigParser(interpolation=None, strict=True)
        parser.optionxform = str  # keys are case-sensitive
        parser.read(ARGS.desktop_entry, encoding="utf-8")
        self.assertEqual(parser.sections(), ["Desktop Entry"])
        entry = dict(parser["Desktop Entry"])
        expected = {
            "Type": "Application",
            "Name": record["product_name"],
            "Exec": "vornake",
            "Icon": record["identifier"],
            "StartupWMClass": record["identifier"],
            "Categories": "Network;Chat;InstantMessaging;",
            "Terminal": "false",
        }
        for key, value in expected.items():
            with self.subTest(key=key):
                self.assertEqual(entry.get(key), value)
        self.assertTrue(entry.get("Comment"))


if __name__ == "__main__":
    main("--record", "--info-plist", "--entitlements", "--desktop-entry", "--desktop-file-validate")
