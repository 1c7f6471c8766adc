"""What page script sees of the shell's page bridge, in the demo app's probe page
(/app/bridge.html, the app page's second link): the globals in the main frame and none in a
frame, members that cannot be changed, every command refused with a message naming it, a print
that prints nothing, drag regions that swallow a press, the channel-fetch command's two errors,
no reply at all for a wrong bridge key, and the message channel when a content-security policy
blocks the custom one."""

import harness

BRIDGE_PAGE = "/app/bridge.html"
BLOCKED_PAGE = "/app/bridge-csp.html"


def refusal(command):
    return {"rejected": f"Command {command} not allowed by ACL"}


class PageBridgeTest(harness.ShellTestCase):
    def open_bridge_page(self):
        """Starts the shell and follows the app page's second link, as a user would with the
        keyboard. Returns the shell, its window and the probe page's keys."""
        shell = self.start_shell()
        window = shell.window()
        self.wait_until_loaded()
        since = self.server.mark()
        for key in ("Tab", "Tab", "Return"):
            window.press(key)
        return shell, window, self.server.wait_for_page(BRIDGE_PAGE, since)["keys"]

    def check(self, window, keys, name):
        since = self.server.mark()
        window.press(keys[name])
        return self.server.wait_for_report("check", f'the check "{name}" to report', since,
                                           where=lambda r: r["name"] == name)

    def assert_refusals(self, window, keys):
        self.assertEqual(self.check(window, keys, "refusals")["seen"], {
            name: refusal(name)
            for name in ["plugin:window|start_dragging", "plugin:window", "foo", "plugin:nope|x"]})
        self.assertEqual(self.check(window, keys, "channel-fetch"), {
            "event": "check", "name": "channel-fetch",
            "withoutId": {"rejected": "missing channel id header"},
            "withId": {"rejected": "data not found"}})

    def test_what_the_page_sees(self):
        shell, window, keys = self.open_bridge_page()

        seen = self.check(window, keys, "globals")
        self.assertEqual((seen["marker"], seen["windowLabel"], seen["webviewLabel"]),
                         (True, "main", "main"))
        self.assertEqual((seen["frameHasMarker"], seen["frameHasBridge"]), (False, False),
                         "a frame gets none of the bridge")
        self.assertEqual(seen["enumerable"], [], "the globals are not enumerable")
        stayed = self.check(window, keys, "immutable")["stayed"]
        self.assertEqual(stayed, {name: True for name in stayed})

        self.assert_refusals(window, keys)
        self.assertEqual(self.check(window, keys, "print")["print"],
                         refusal("plugin:webview|print"))
        self.assertEqual(len(shell.windows()), 1, "no print dialog")
        self.assertEqual(self.check(window, keys, "convert")["converted"],
                         "asset://localhost/%2Fa%20b%2Fc")

        # A press on the text inside the deep drag region is swallowed and the window stays put;
        # a press on the button inside it is the page's.
        frame = window.frame()
        window.click(100, 30)
        window.click(340, 30)
        presses = self.check(window, keys, "presses")["presses"]
        self.assertEqual(presses, [
            {"target": "title-text", "defaultPrevented": True, "reachedTarget": False},
            {"target": "title-button", "defaultPrevented": False, "reachedTarget": True}])
        # The check's key came after the presses, so the shell has handled them by now.
        self.assertEqual(window.frame(), frame, "the window did not move")
        window.screenshot(self.artifacts / "bridge-page.png")

        # A new document gets fresh scripts and the same key: commands are still answered.
        since = self.server.mark()
        window.press(keys["reload"])
        self.server.wait_for_page(BRIDGE_PAGE, since)
        self.assert_refusals(window, keys)

        self.stop(shell)
        self.assert_silent(shell)

    def test_a_command_with_a_wrong_key_gets_no_reply(self):
        shell, window, keys = self.open_bridge_page()
        self.assertEqual(self.check(window, keys, "wrong-key")["wrongKey"], "pending")
        self.stop(shell)
        lines = shell.stderr().splitlines()
        self.assertEqual(len(lines), 1, shell.stderr())
        self.assertIn("bridge key did not match", lines[0])
        self.assertNotIn("not-the-key-of-this-run", lines[0])

    def test_a_blocked_custom_channel_falls_back_to_the_message_channel(self):
        shell, window, keys = self.open_bridge_page()
        since = self.server.mark()
        window.press(keys["blocked-channel"])
        keys = self.server.wait_for_page(BLOCKED_PAGE, since)["keys"]
        self.assert_refusals(window, keys)
        warnings = self.check(window, keys, "warnings")["warnings"]
        self.assertEqual(len(warnings), 1, warnings)
        self.stop(shell)
        self.assert_silent(shell)


if __name__ == "__main__":
    harness.main()
