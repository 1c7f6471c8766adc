"""The app cannot be reached when the shell starts: the window shows the shell's waiting page,
and once the server is up the app loads by itself, with no user action."""

import time

import harness

# The waiting page's background and the app page's, in the content area's bottom-right corner.
WAITING_BACKGROUND = (0xEE, 0xF0, 0xF7)
APP_BACKGROUND = (0xFF, 0xFF, 0xFF)
SERVER_DELAY = 5.0


class UnreachableAppTest(harness.ShellTestCase):
    START_SERVER = False

    def test_the_app_loads_once_it_can_be_reached(self):
        started = time.monotonic()
        shell = self.start_shell()
        window = shell.window()
        client = window.client()
        corner = (client.width - 5, client.height - 5)

        def corner_shows(colour):
            return lambda: window.pixel(*corner, self.workdir / "pixel.png") == colour

        harness.wait_until(corner_shows(WAITING_BACKGROUND), "the waiting page")
        window.screenshot(self.artifacts / "waiting.png")

        # The scenario: the server comes up a few seconds after the shell.
        time.sleep(max(0.0, started + SERVER_DELAY - time.monotonic()))
        server = self.start_server()
        self.wait_until_loaded()
        harness.wait_until(corner_shows(APP_BACKGROUND), "the app page to replace the waiting page")
        window.screenshot(self.artifacts / "loaded.png")
        self.assertEqual([e["path"] for e in server.entries() if e["path"] == "/app"], ["/app"],
                         "the app page requested once the server was up")
        self.stop(shell)
        self.assert_silent(shell)


if __name__ == "__main__":
    harness.main()
