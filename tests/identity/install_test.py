"""`cmake --install` of the identity component puts the desktop entry in share/applications
and each PNG of the icon list in the hicolor theme folder of its size, named by the
identifier, and nothing else."""

import os
import struct
import subprocess
import tempfile
import unittest

from identity_test_support import ARGS, identity_record, main


def png_size(path):
    """Width and height from the IHDR chunk that follows the 8-byte PNG signature."""
    with open(path, "rb") as file:
        header = file.read(24)
    assert header[:8] == b"\x89PNG\r\n\x1a\n" and header[12:16] == b"IHDR", path
    return struct.unpack(">II", header[16:24])


def read(path):
    with open(path, "rb") as file:
        return file.read()


class Install(unittest.TestCase):
    def test_installs_the_desktop_entry_and_the_theme_icons(self):
        record = identity_record()
        identifier = record["identifier"]
        with tempfile.TemporaryDirectory() as prefix:
            subprocess.run([ARGS.cmake, "--install", ARGS.build_dir, "--prefix", prefix,
                            "--component", "identity"], check=True, capture_output=True)
            installed = sorted(os.path.relpath(os.path.join(folder, name), prefix)
                               for folder, _, names in os.walk(prefix) for name in names)
            sources = {
                f"share/applications/{identifier}.desktop": ARGS.desktop_entry,
                f"share/icons/hicolor/32x32/apps/{identifier}.png": "icons/32x32.png",
                f"share/icons/hicolor/128x128/apps/{identifier}.png": "icons/128x128.png",
                f"share/icons/hicolor/256x256/apps/{identifier}.png": "icons/128x128@2x.png",
            }
            self.assertEqual(installed, sorted(sources))
            for path, source in sources.items():
                with self.subTest(path=path):
                    source = os.path.join(ARGS.source_dir, source)
                    self.assertEqual(read(os.path.join(prefix, path)), read(source))
                    if path.endswith(".png"):
                        side = path.split("/")[3]
                        self.assertEqual("%dx%d" % png_size(source), side)


if __name__ == "__main__":
    main("--record", "--cmake", "--build-dir", "--source-dir", "--desktop-entry")
