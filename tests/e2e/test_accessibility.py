"""The shell as a screen reader reaches it: with an accessibility bus on the desktop session's
bus, the window is found by its title, and in it the demo app's page with its heading and its
message box (WebKit's web process, in its sandbox, reaches the bus through the proxy WebKit
starts), and the menu bar, on the screen while Alt is held and off it otherwise, and a menu of it
opened from the keyboard, with its entries shown and the one the keys reached selected. The tree
is read with pyatspi, by the interpreter that has it, named in VORNAKE_ATSPI_PYTHON."""

import json
import os
import pathlib

import harness

TREE = pathlib.Path(__file__).with_name("accessible_tree.py")
# What bubblewrap would leave on the machine's root if WebKit ever bound the root folder itself
# into the sandbox of its bus proxy, to put this file in.
ROOT_FLATPAK_INFO = pathlib.Path("/.flatpak-info")
MENUS = ["Vornake", "File", "Edit", "View", "Window", "Help"]


def walk(node):
    yield node
    for child in node["children"]:
        yield from walk(child)


def found(tree, role, name=None):
    """The objects of `role` (and `name`, if given) in a tree, in the tree's order."""
    return [node for node in walk(tree)
            if node["role"] == role and (name is None or node["name"] == name)]


class AccessibilityTest(harness.ShellTestCase):
    def windows(self, env):
        """The frames titled "Vornake" that the accessibility bus lists, each with its tree."""
        out = harness.run([os.environ["VORNAKE_ATSPI_PYTHON"], "-B", str(TREE)], env)
        return [frame for app in json.loads(out) for frame in found(app, "frame", "Vornake")]

    def test_the_window_page_and_menu_bar_are_on_the_accessibility_bus(self):
        self.assertFalse(ROOT_FLATPAK_INFO.exists(), f"{ROOT_FLATPAK_INFO} before the shell runs")
        session = self.enterContext(harness.SessionBus())
        self.enterContext(harness.AccessibilityBus(session.env, self.workdir / "a11y"))
        # As on a desktop: GTK's bridge to the bus on, and WebKit finding the bus itself.
        shell = self.start_shell(env={**session.env, "NO_AT_BRIDGE": None,
                                      "WEBKIT_A11Y_BUS_ADDRESS": None})
        window = shell.window()
        self.wait_until_loaded()
        env = {**self.desktop.env, **session.env}

        def page_shown():
            frames = self.windows(env)
            documents = [doc for frame in frames for doc in found(frame, "document web")]
            return frames if any(found(doc, "heading", "# general")
                                 and found(doc, "entry", "Message") for doc in documents) else None
        frames = harness.wait_until(page_shown, "the app's heading and message box in the window")
        self.assertEqual(len(frames), 1, "windows titled Vornake")
        self.assertEqual(len(found(frames[0], "document web")), 1, "pages in the window")

        def menu_bar(showing):
            bars = found(self.windows(env)[0], "menu bar")
            return bars if bars and all(("showing" in bar["states"]) == showing
                                        for bar in bars) else None
        hidden = harness.wait_until(lambda: menu_bar(False), "the hidden menu bar")
        self.assertEqual(len(hidden), 1, "menu bars")
        window.activate()
        window.hold("Alt_L")
        try:
            shown = harness.wait_until(lambda: menu_bar(True), "the menu bar, with Alt held")
        finally:
            window.release("Alt_L")
        self.assertEqual([menu["name"] for menu in found(shown[0], "menu")], MENUS)
        about = found(shown[0], "menu item", "About Vornake")
        self.assertEqual([("enabled" in item["states"]) for item in about], [True],
                         "About Vornake, which can be chosen")
        harness.wait_until(lambda: menu_bar(False), "the menu bar to hide as Alt is released")

        def open_menus():
            """Each menu of the bar whose entries are on the screen, with its selected ones."""
            bar, = found(self.windows(env)[0], "menu bar")
            return [(menu["name"], [item["name"] for item in menu["children"]
                                    if "selected" in item["states"]])
                    for menu in found(bar, "menu")
                    if any("showing" in item["states"] for item in menu["children"])]
        for keys, menu, entry in ((["F10"], "Vornake", "About Vornake"),
                                  (["F10", "Right"], "File", "Close Window"),
                                  (["alt+e", "Down"], "Edit", "Redo")):
            with self.subTest(keys=keys):
                since = self.server.mark()
                for key in keys:
                    window.press(key)
                harness.wait_until(lambda: open_menus() == [(menu, [entry])],
                                   f"{menu} open, with {entry} selected")
                window.press("Escape")
                harness.wait_until(lambda: menu_bar(False) and not open_menus(),
                                   "Escape to close the menu and hide the bar")
                window.press("k")
                self.server.wait_for_report("key", 'the page to get "k"', since,
                                            where=lambda r: r["key"] == "k")
                self.assertEqual([r["key"] for r in self.server.reports("key", since)
                                  if r["key"] != "Alt"], ["k"], "the keys the page saw")

        self.stop(shell)
        self.assert_silent(shell)
        self.assertFalse(ROOT_FLATPAK_INFO.exists(), f"{ROOT_FLATPAK_INFO} after the shell ran")


if __name__ == "__main__":
    harness.main()
