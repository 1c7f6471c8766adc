"""What page script sees of the shell's page bridge, in the demo app's probe page
(/app/bridge.html, the app page's second link): the globals in the main frame (and none of the
functions behind them) and none in a frame, members that cannot be changed, every command
refused with a message naming it, a print that prints nothing, drag regions that swallow a
press and leave the refusals of their commands unhandled, the channel-fetch command's two
errors, no reply at all for a wrong bridge key, the message channel when a content-security
policy blocks the custom one, and hostile text over both channels, which leaves the shell
running and answering."""

import pathlib
import re

import harness

BRIDGE_PAGE = "/app/bridge.html"
BLOCKED_PAGE = "/app/bridge-csp.html"


# The functions the bridge's parts declare, each inside its part: none may reach the window.
BRIDGE_PARTS = pathlib.Path(__file__).resolve().parents[2] / "integration" / "bridge"
DECLARED_FUNCTION = re.compile(r"^\s*function\s+([\w$]+)\s*\(", re.MULTILINE)


def declared_functions():
    return sorted({name for part in BRIDGE_PARTS.glob("*.js")
                   for name in DECLARED_FUNCTION.findall(part.read_text())})


def refusal_message(command):
    return f"Command {command} not allowed by ACL"


def refusal(command):
    return {"rejected": refusal_message(command)}


# What every property the bridge defines must look like to page script, and stay after the page
# tries to replace and delete it.
LOCKED_DOWN = {"writable": False, "enumerable": False, "configurable": False, "stayed": True}


# The hostile-text check's messages straight to the message channel, none with the shell's key,
# and the line the shell writes about each: text that is not JSON (its NUL and what follows
# count, and its unpaired surrogates read as U+FFFD), or JSON with the wrong key (an escaped
# unpaired surrogate reads as U+FFFD too).
NOT_JSON = "vornake: ignored a page message: it is not valid JSON"
WRONG_KEY = "vornake: ignored a page command whose bridge key did not match"
HOSTILE_MESSAGES = {
    "cut emoji": NOT_JSON,
    "lone second half of an emoji": NOT_JSON,
    "NUL": NOT_JSON,
    "megabyte": NOT_JSON,
    "JSON, name with a cut emoji": WRONG_KEY,
    "JSON, payload with a cut emoji": WRONG_KEY,
    "JSON, name with a NUL": WRONG_KEY,
    "JSON, megabyte name": WRONG_KEY,
    "JSON, unescaped cut emoji in the name": WRONG_KEY,
    "JSON, then a NUL and more": NOT_JSON,
    "JSON, then half an emoji and more": NOT_JSON,
}


def shortened(text):
    """Text as the check reports it when it is long: its length and ends."""
    return {"length": len(text), "start": text[:20], "end": text[-20:]}


# The check's commands through the bridge and their answers, alike over either channel: the cut
# emoji's half is U+FFFD, a NUL stays, and a megabyte-long name is refused by that name.
HOSTILE_CALLS = {
    "name with a cut emoji": refusal("see you \ufffd"),
    "name with a NUL": refusal("a\0b"),
    "megabyte name": {"rejected": shortened(refusal_message("n" * 2**20))},
    "payload with a cut emoji and a NUL": refusal("foo"),
    "channel id above U+007F": {"rejected": "missing channel id header"},
}

# The check's requests straight to the custom channel, without the shell's key, and the shell's
# answers, given before it reads the command name. WebKit hands header values above U+007F on
# as UTF-8, so the callback id is text, but not a number.
NO_KEY = {"status": 500, "text": "missing Vornake-Invoke-Key header"}
HOSTILE_REQUESTS = {
    "path with an encoded lone surrogate": NO_KEY,
    "path with a byte that is never UTF-8, and a NUL": NO_KEY,
    "body with a cut emoji and a NUL": NO_KEY,
    "header values above U+007F": {
        "status": 500, "text": "Vornake-Callback header value must be a numeric string"},
}


class PageBridgeTest(harness.ShellTestCase):
    def open_bridge_page(self):
        """Starts the shell and follows the app page's second link, as a user would with the
        keyboard. Returns the shell, its window and the probe page."""
        shell = self.start_shell()
        window = shell.window()
        self.wait_until_loaded()
        since = self.server.mark()
        for key in ("Tab", "Tab", "Return"):
            window.press(key)
        page = harness.ChecksPage(window, self.server, self.config.app_url, BRIDGE_PAGE)
        page.wait_loaded(since)
        return shell, window, page

    def assert_refusals(self, page):
        self.assertEqual(page.run("refusals")["seen"], {
            name: refusal(name)
            for name in ["plugin:window|start_dragging", "plugin:window", "foo", "plugin:nope|x"]})
        self.assertEqual(page.run("channel-fetch"), {
            "event": "check", "name": "channel-fetch",
            "withoutId": {"rejected": "missing channel id header"},
            "withId": {"rejected": "data not found"}})

    def assert_hostile_text_answered(self, shell, page, requests):
        """Runs the hostile-text check: the page sent every message of the table, got the
        answers the tables give and then the refusal of an ordinary command, and the shell is
        still running."""
        seen = page.run("hostile-text")
        self.assertEqual(seen["posted"], list(HOSTILE_MESSAGES))
        self.assertEqual(seen["calls"], HOSTILE_CALLS)
        self.assertEqual(seen["requests"], requests)
        self.assertEqual(seen["afterwards"], refusal("foo"))
        self.assertTrue(shell.running())

    def test_what_the_page_sees(self):
        shell, window, page = self.open_bridge_page()

        seen = page.run("globals")
        self.assertEqual((seen["marker"], seen["windowLabel"], seen["webviewLabel"]),
                         (True, "main", "main"))
        self.assertEqual((seen["frameHasMarker"], seen["frameHasBridge"]), (False, False),
                         "a frame gets none of the bridge")
        self.assertEqual(seen["enumerable"], [], "the bridge's properties are not enumerable")
        declared = declared_functions()
        self.assertGreater(len(declared), 10)
        self.assertEqual([name for name in declared if name in seen["addedNames"]], [],
                         "the bridge's own functions on the page's window")
        seen = page.run("immutable")
        changeable = {name: found for name, found in seen["members"].items()
                      if found != LOCKED_DOWN}
        self.assertEqual(changeable, {}, "members page script can change")
        self.assertEqual(seen["unlisted"], [], "members the probe does not check")

        self.assert_refusals(page)
        self.assertEqual(page.run("print")["print"],
                         refusal("plugin:webview|print"))
        self.assertEqual(len(shell.windows()), 1, "no print dialog")
        self.assertEqual(page.run("convert")["converted"],
                         "asset://localhost/%2Fa%20b%2Fc")

        # A press on the text inside the deep drag region is swallowed and the window stays put;
        # a press on the button inside it is the page's. A double click on the text leaves the
        # window's size as it was. The refusals of the commands the presses sent reach the page
        # as unhandled rejections.
        frame = window.frame()
        since = self.server.mark()
        window.click(100, 30)
        window.click(340, 30)
        window.click(100, 30, count=2)
        presses = page.run("presses")["presses"]
        self.assertEqual(presses, [
            {"target": "title-text", "defaultPrevented": True, "reachedTarget": False},
            {"target": "title-button", "defaultPrevented": False, "reachedTarget": True},
            {"target": "title-text", "defaultPrevented": True, "reachedTarget": False},
            {"target": "title-text", "defaultPrevented": False, "reachedTarget": True}])
        # Each press on the text sent start_dragging, and the double click also the toggle.
        start, toggle = (refusal_message(f"plugin:window|{command}")
                         for command in ("start_dragging", "internal_toggle_maximize"))

        def unhandled():
            reasons = [r["reason"] for r in self.server.reports("unhandled-rejection", since)]
            return reasons if len(reasons) >= 3 else None
        self.assertCountEqual(harness.wait_until(unhandled, "three unhandled rejections"),
                              [start, start, toggle])
        # The check's key came after the presses, so the shell has handled them by now.
        self.assertEqual(window.frame(), frame, "the window did not move or change its size")
        window.screenshot(self.artifacts / "bridge-page.png")

        # A new document gets fresh scripts and the same key: commands are still answered.
        since = self.server.mark()
        window.press(page.keys["reload"])
        page.wait_loaded(since)
        self.assert_refusals(page)

        self.stop(shell)
        self.assert_silent(shell)

    def test_a_command_with_a_wrong_key_gets_no_reply(self):
        shell, _, page = self.open_bridge_page()
        self.assertEqual(page.run("wrong-key")["wrongKey"], "pending")
        self.stop(shell)
        lines = shell.stderr().splitlines()
        self.assertEqual(len(lines), 1, shell.stderr())
        self.assertIn("bridge key did not match", lines[0])
        self.assertNotIn("not-the-key-of-this-run", lines[0])

    def test_a_blocked_custom_channel_falls_back_to_the_message_channel(self):
        shell, _, page = self.open_bridge_page()
        page = page.go_to("blocked-channel", BLOCKED_PAGE)
        self.assert_refusals(page)
        warnings = page.run("warnings")["warnings"]
        self.assertEqual(len(warnings), 1, warnings)
        self.stop(shell)
        self.assert_silent(shell)

    def test_hostile_text_leaves_the_shell_answering(self):
        """The hostile-text check on the probe page and under the policy: every call answered,
        the shell running, answering the next command and ending normally, and on standard
        error one line for each message straight to the message channel, and nothing else."""
        shell, _, page = self.open_bridge_page()
        self.assert_hostile_text_answered(shell, page, HOSTILE_REQUESTS)
        # Under the policy, the bridge's commands go over the message channel, and the requests
        # straight to the custom channel never leave the page.
        page = page.go_to("blocked-channel", BLOCKED_PAGE)
        self.assert_hostile_text_answered(
            shell, page, {name: {"failed": "TypeError"} for name in HOSTILE_REQUESTS})
        self.assert_refusals(page)
        self.stop(shell)
        self.assertEqual(shell.stderr().splitlines(), 2 * list(HOSTILE_MESSAGES.values()))
        self.assertEqual(shell.stdout(), "", "standard output")


if __name__ == "__main__":
    harness.main()
