"""Files dragged from another application onto the window (the demo app's drop page,
/app/drop.html): the shell takes every drag, so the source sees its drop accepted as a copy, the
page hears no drag or drop event, nothing is opened and the page stays where it was. The same
for a drop beside the page's drop zone, for several files at once and for a drag that leaves the
window without a drop."""

import os
import subprocess

import harness

DROP_PAGE = "/app/drop.html"
# The drag source (tests/platform/drag_source.cpp), which CMake names.
DRAG_SOURCE = os.environ.get("VORNAKE_DRAG_SOURCE")


class DropTest(harness.ShellTestCase):
    SERVER_OPTIONS = ("--redirect-app", DROP_PAGE)

    def setUp(self):
        super().setUp()
        self.files = []
        for name in ("notes.txt", "two words.txt"):
            path = self.workdir / name
            path.write_text(f"{name}\n")
            self.files.append(path.as_uri())
        self.drags = 0

    def drag(self, window, over, uris, release_at=None):
        """Drags `uris` from the drag source's window to `over` (a point of the window's content)
        and releases there, or at `release_at` on the screen. Returns what the source said."""
        self.drags += 1
        client, frame = window.client(), window.frame()
        output = self.artifacts / f"drag-{self.drags}.jsonl"
        args = [DRAG_SOURCE, "--window", f"{frame.x + frame.width + 40},{frame.y}",
                "--over", f"{client.x + over[0]},{client.y + over[1]}"]
        if release_at:
            args += ["--release-at", f"{release_at[0]},{release_at[1]}"]
        # A GTK program from the same (possibly sanitised) build, run as the shell is.
        env = {**self.desktop.env, "NO_AT_BRIDGE": "1", "ASAN_OPTIONS": "detect_leaks=0"}
        with open(output, "wb") as stdout, open(output.with_suffix(".stderr"), "wb") as stderr, \
                harness.process([*args, *uris], env=env, stdin=subprocess.DEVNULL,
                                stdout=stdout, stderr=stderr) as source:
            harness.wait_until(lambda: source.poll() is not None, "the drag source to end")
            said = harness.json_lines(output)
            self.assertEqual(source.returncode, 0, said)
        return said

    def test_the_shell_takes_every_drag(self):
        self.assertTrue(DRAG_SOURCE, "VORNAKE_DRAG_SOURCE names the drag source")
        shell = self.start_shell()
        window = shell.window()
        page = harness.ChecksPage(window, self.server, self.config.app_url, DROP_PAGE)
        loaded = page.wait_loaded()
        # "seen": where the page is, the drag events it heard, and its drop zone.
        before = page.run("seen")
        zone = before["zone"]
        in_zone = (int(zone["x"] + zone["width"] / 2), int(zone["y"] + zone["height"] / 2))
        beside_zone = (int(zone["x"] / 2), in_zone[1])
        screen_corner = (harness.SCREEN[0] - 5, harness.SCREEN[1] - 5)
        since = self.server.mark()

        for case, over, uris, release_at, ending in [
                ("on the zone", in_zone, self.files[:1], None,
                 {"event": "ended", "action": "copy", "accepted": True}),
                ("beside the zone, two files", beside_zone, self.files, None,
                 {"event": "ended", "action": "copy", "accepted": True}),
                ("leaving the window", in_zone, self.files[:1], screen_corner,
                 {"event": "ended", "action": "none", "accepted": False})]:
            said = self.drag(window, over, uris, release_at)
            self.assertIn({"event": "action", "action": "copy"}, said,
                          f"{case}: the copy cursor over the window")
            self.assertEqual(said[-1], ending, f"{case}: {said}")

        after = page.run("seen")
        window.screenshot(self.artifacts / "after-the-drags.png")
        self.assertEqual(after["events"], [], "drag and drop events the page heard")
        self.assertEqual(after["location"], loaded["location"], "where the page is")
        self.assertEqual(self.server.reports("drag-event", since), [])
        requests = [e["path"] for e in self.server.entries()[since:] if e["path"] != "/report"]
        self.assertEqual(requests, [], "what the page loaded after the drags")
        self.assertEqual(shell.launches.entries(), [], "what the shell handed to the launcher")
        self.assertEqual(len(shell.windows()), 1, "the shell's windows on the screen")
        self.stop(shell)
        self.assert_silent(shell)


if __name__ == "__main__":
    harness.main()
