"""The build-time icon embedder refuses, with a message naming the file and the reason, any
file that is not a 32x32 PNG, so that such an icon fails the build."""

import os
import subprocess
import tempfile
import unittest

from identity_test_support import ARGS, main


class EmbedPng(unittest.TestCase):
    def test_refuses_what_cannot_be_the_icon(self):
        cases = [
            ("icons/128x128.png", "is 128x128 pixels; the default window icon must be 32x32"),
            ("icons/128x128@2x.png", "is 256x256 pixels; the default window icon must be 32x32"),
            ("icons/icon.ico", "Not a PNG file"),
            ("icons/no-such-file.png", "No such file"),
        ]
        with tempfile.TemporaryDirectory() as folder:
            output = os.path.join(folder, "icon.cpp")
            for entry, reason in cases:
                with self.subTest(entry=entry):
                    source = os.path.join(ARGS.source_dir, entry)
                    run = subprocess.run([ARGS.tool, source, output],
                                         capture_output=True, text=True)
                    self.assertEqual(run.returncode, 1)
                    self.assertIn(f"vornake_embed_png: {source}: ", run.stderr)
                    self.assertIn(reason, run.stderr)
                    self.assertFalse(os.path.exists(output))

    def test_embeds_the_32x32_icon(self):
        with tempfile.TemporaryDirectory() as folder:
            output = os.path.join(folder, "icon.cpp")
            source = os.path.join(ARGS.source_dir, "icons/32x32.png")
            subprocess.run([ARGS.tool, source, output], check=True)
            with open(output, encoding="utf-8") as file:
                generated = file.read()
            self.assertEqual(generated.count("0x"), 32 * 32 * 4)
            self.assertIn("return {32, 32, kPixels};", generated)


if __name__ == "__main__":
    main("--tool", "--source-dir")
