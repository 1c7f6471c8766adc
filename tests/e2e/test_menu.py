"""The application menu on Linux, with real key presses: its shortcuts belong to the shell
whether the menu bar is shown or not (the page sees no key event for them, and every other key
as it was typed), the menu bar shows while Alt is held, taking its height from the page and
never changing the window's size, and its menus open from the keyboard (F10, Alt with a title's
letter), are gone through with the arrow keys and give the page the keyboard back as they close.
The demo app's keyboard page (/app/keyboard.html) reports the keys it receives, its inputs'
edits and its size."""

import harness
from window_state_file import OPENING_SIZE, StateFile, record

KEYBOARD_PAGE = "/app/keyboard.html"
# The source input's text as the page opens.
SOURCE_TEXT = "Meet in the lounge at noon"

# The edit shortcuts, in a row: what is typed, and the edit the target input then reports.
EDITS = [
    # Select all and copy in the source (focused as the page opens), Tab to the target (the
    # step's edit None: until the page has moved the focus there, since the paste, which the
    # shell runs at once, would overtake a Tab still on its way to the page), paste.
    (["ctrl+a", "ctrl+c", "Tab"], None, None),
    (["ctrl+v"], "insertFromPaste", SOURCE_TEXT),
    (["ctrl+z"], "historyUndo", ""),
    (["ctrl+shift+z"], "historyRedo", SOURCE_TEXT),
    (["ctrl+a", "ctrl+x"], "deleteByCut", ""),
]
# What the page never sees a keydown for: the keys of the shortcuts above, on a US English and
# on a Russian layout.
SHORTCUT_KEYS = {"a", "c", "v", "x", "z", "Z", "ф", "с", "м", "ч", "я", "Я"}
# The letters of the Russian layout on the keys of the Latin letters the shortcuts use.
RUSSIAN = {"a": "Cyrillic_ef", "c": "Cyrillic_es", "v": "Cyrillic_em", "x": "Cyrillic_che",
           "z": "Cyrillic_ya", "k": "Cyrillic_el", "q": "Cyrillic_shorti"}


class MenuTest(harness.ShellTestCase):
    SERVER_OPTIONS = ("--redirect-app", KEYBOARD_PAGE)
    # The menu bar is clicked with Alt held, which openbox would otherwise take for itself.
    ALT_CLICK_TO_WINDOWS = True

    def open_page(self, profile=None):
        """Starts the shell; returns it, its window, the keyboard page once it has loaded, and
        the page's height then."""
        since = self.server.mark()
        shell = self.start_shell(profile)
        window = shell.window()
        page = harness.ChecksPage(window, self.server, self.config.app_url, KEYBOARD_PAGE)
        page.wait_loaded(since)
        height = self.server.wait_for_report("size", since=since)["innerHeight"]
        return shell, window, page, height

    def wait_for_height(self, height, since, what):
        return self.server.wait_for_report(
            "resize", what, since, where=lambda r: r["innerHeight"] == height)

    def test_window_shortcuts_quit_close_and_full_screen(self):
        """Ctrl+Q (the Quit path) and Ctrl+W (the close path, after Ctrl+M has minimized the
        window and F11 has taken it to full screen and back) each end the shell with status 0
        and its window's state saved."""
        for key in ("ctrl+q", "ctrl+w"):
            with self.subTest(key=key):
                profile = self.new_profile()
                shell, window, _, _ = self.open_page(profile)
                if key == "ctrl+w":
                    placed = window.frame()
                    window.press("ctrl+m")
                    harness.wait_until(lambda: "HIDDEN" in window.states(),
                                       "Ctrl+M to minimize the window")
                    window.activate()
                    harness.wait_until(lambda: window.frame() == placed,
                                       "the window to be back in its place")
                    for states, what in ((lambda s: "FULLSCREEN" in s, "full screen"),
                                         (lambda s: "FULLSCREEN" not in s, "back from it")):
                        window.press("F11")
                        harness.wait_until(lambda: states(window.states()),
                                           f"F11 to take the window {what}")
                    harness.wait_until(
                        lambda: (window.client().width, window.client().height) == OPENING_SIZE,
                        "the window to have its size again")
                    self.caught_up(window, "keydown")
                frame = window.frame()
                window.press(key)
                self.assertEqual(shell.wait_exit(), 0, f"exit status after {key}")
                self.assertEqual(StateFile(profile).records(),
                                 {"main": record(*OPENING_SIZE, frame.x, frame.y)},
                                 "the window's state, saved as the shell ended")
                self.assert_silent(shell)

    def test_edit_shortcuts_act_in_the_page_and_other_keys_reach_it(self):
        """The edit shortcuts run their editing commands on the page's focused input; the page
        sees no keydown for them, and every other key (Tab, Ctrl+K) as typed."""
        shell, _ = self.check_edit_shortcuts(lambda key: key, "k")
        self.stop(shell)
        self.assert_silent(shell)

    def test_with_a_cyrillic_layout_the_shortcuts_stay_on_their_keys(self):
        """With the Russian layout active (and US English second), each shortcut is on the key
        of its Latin letter, as in other desktop apps: Ctrl+Ф selects all, Ctrl+С copies,
        Ctrl+Я undoes, Ctrl+Й quits; Ctrl+Л, which no shortcut owns, reaches the page as typed."""
        harness.run(["setxkbmap", "-layout", "ru,us"], self.desktop.env)

        def on_russian_keys(key):
            *held, letter = key.split("+")
            return "+".join([*held, RUSSIAN.get(letter.lower(), letter)])
        shell, window = self.check_edit_shortcuts(on_russian_keys, "л")
        window.press(on_russian_keys("ctrl+q"))
        self.assertEqual(shell.wait_exit(), 0, "exit status after Ctrl+Й")
        self.assert_silent(shell)

    def check_edit_shortcuts(self, on_keys, other_key):
        """Types the edit shortcuts, each key as `on_keys` gives it, then Ctrl and `on_keys`'s
        "k", whose key the page reports as `other_key`; returns the shell and its window."""
        shell, window, page, _ = self.open_page()
        self.assertEqual(page.run("values")["focused"], "input#source", "the focus as it opens")
        start = self.server.mark()
        for keys, edit, value in EDITS:
            with self.subTest(keys=keys):
                since = self.server.mark()
                for key in keys:
                    window.press(on_keys(key))
                if edit is None:
                    harness.wait_until(lambda: page.run("values")["focused"] == "input#target",
                                       "the focus to reach the target input")
                    continue
                report = self.server.wait_for_report(
                    "input", f"the target input to report {edit}", since,
                    where=lambda r: r["id"] == "target" and r["inputType"] == edit)
                self.assertEqual(report["value"], value)

        since = self.server.mark()
        window.press(on_keys("ctrl+k"))
        seen = self.server.wait_for_report("keydown", "the page to see Ctrl+K", since,
                                           where=lambda r: r["key"] == other_key)
        self.assertEqual((seen["ctrlKey"], seen["shiftKey"], seen["altKey"], seen["target"]),
                         (True, False, False, "input#target"))
        keys = [(r["key"], r["ctrlKey"]) for r in self.server.reports("keydown", start)]
        self.assertIn(("Tab", False), keys, "a key no shortcut owns")
        self.assertEqual([key for key, control in keys if control and key in SHORTCUT_KEYS], [],
                         "the shortcuts' keys, which are the shell's")
        self.assertEqual(page.run("values"),
                         {"event": "check", "name": "values", "source": SOURCE_TEXT,
                          "target": "", "focused": "input#target"})
        return shell, window

    def test_alt_shows_the_menu_bar_and_its_about_entry_opens_the_about_dialog(self):
        """Holding Alt shows the bar and releasing it hides the bar, the window keeping its size;
        the About entry, chosen in the bar, opens the about dialog without holding up the
        main window."""
        shell, window, page, full_height = self.open_page()
        client = window.client()
        self.assertEqual(full_height, client.height, "the bar is hidden: the page fills the window")

        since = self.server.mark()
        window.hold("Alt_L")
        shown = self.server.wait_for_report("resize", "the bar to take its height from the page",
                                            since, where=lambda r: r["innerHeight"] < full_height)
        bar_height = full_height - shown["innerHeight"]
        window.screenshot(self.artifacts / "menu-bar.png")
        self.assertEqual(window.client(), client, "the window, as it was")
        since = self.server.mark()
        window.release("Alt_L")
        self.wait_for_height(full_height, since, "the bar to hide when Alt is released")
        self.assertEqual(window.client(), client, "the window, as it was")

        self.choose_about(window, full_height, bar_height,
                          screenshot=harness.Rect(client.x, client.y, 400, 300))
        about = harness.wait_until(lambda: self.other_window(shell, window), "the about dialog")
        self.assertIn("Vornake", about.titles().get("_NET_WM_NAME", ""))
        harness.wait_until(about.viewable, "the about dialog to be shown")
        about.screenshot(self.artifacts / "about.png", about.client())

        # No nested loop and no modal grab: the main window still takes the user's input.
        window.click(10, full_height - 10)
        self.assertEqual(page.run("values")["focused"], "body")
        # Chosen again while it is open, About brings the same dialog to the front.
        self.choose_about(window, full_height, bar_height)
        harness.wait_until(about.focused, "the open about dialog to have the keyboard")
        self.assertEqual(shell.other_windows(window), [about.id])
        about.press("Escape")
        harness.wait_until(lambda: self.other_window(shell, window) is None,
                           "the about dialog to close")
        self.stop(shell)
        self.assert_silent(shell)

    def choose_about(self, window, full_height, bar_height, screenshot=None):
        """With Alt held, clicks the application submenu, releases Alt (the bar stays while its
        menu is open) and chooses the menu's first entry, About."""
        since = self.server.mark()
        window.hold("Alt_L")
        self.server.wait_for_report("resize", "the bar to show", since,
                                    where=lambda r: r["innerHeight"] < full_height)
        window.click(15, bar_height // 2)
        window.release("Alt_L")
        since = self.server.mark()
        if screenshot:
            window.screenshot(self.artifacts / "application-menu.png", screenshot)
        window.press("Down")
        window.press("Return")
        self.wait_for_height(full_height, since, "the bar to hide once its menu has closed")

    def test_f10_and_the_arrow_keys_choose_about_and_the_page_sees_none_of_them(self):
        """F10 shows the bar with the application menu open under its title; Right and Left go
        to File and back, Down and Up from About to Quit and back, and Return chooses About:
        the about dialog opens and the bar hides. The page sees none of these keys, and once
        the dialog is closed its input has the keyboard again."""
        shell, window, _, full_height = self.open_page()
        client = window.client()
        since = self.server.mark()
        window.press("F10")
        bar_height = full_height - self.server.wait_for_report(
            "resize", "F10 to show the bar", since,
            where=lambda r: r["innerHeight"] < full_height)["innerHeight"]
        under_the_bar = client.y + bar_height
        application_menu = harness.wait_until(lambda: self.open_menu(shell, window),
                                              "F10 to open the application menu")
        self.assertEqual((application_menu.x, application_menu.y), (client.x, under_the_bar),
                         "the application menu, under its title at the left of the bar")
        window.screenshot(self.artifacts / "application-menu-from-f10.png",
                          harness.Rect(client.x, client.y, 400, 200))
        window.press("Right")
        file_menu = harness.wait_until(
            lambda: self.open_menu(shell, window, lambda menu: menu.x > client.x),
            "Right to open File, the next menu")
        self.assertEqual(file_menu.y, under_the_bar)
        window.press("Left")
        harness.wait_until(lambda: self.open_menu(shell, window) == application_menu,
                           "Left to open the application menu again")
        for key in ("Down", "Up", "Return"):
            window.press(key)
        about = harness.wait_until(lambda: self.other_window(shell, window),
                                   "Return on About to open the about dialog")
        harness.wait_until(about.viewable, "the about dialog to be shown")
        self.wait_for_height(full_height, since, "the bar to hide once About is chosen")
        self.assertIsNone(self.open_menu(shell, window), "a menu left open")
        about.press("Escape")
        harness.wait_until(lambda: self.other_window(shell, window) is None,
                           "the about dialog to close")
        harness.wait_until(window.focused, "the window to have the keyboard again")
        self.check_page_has_the_keyboard(window, since, expected_before=[])
        self.stop(shell)
        self.assert_silent(shell)

    def test_each_menu_key_opens_its_menu_and_closing_it_gives_the_page_the_keyboard(self):
        """Each way to open a menu from the keyboard, then a way to close it: the menu opens
        under its title, the bar showing; Escape, or a click outside the menu (on the window's
        title bar), closes it and hides the bar; the page saw no key but Alt and gets the next
        key typed. The letters stay on their keys with a Cyrillic layout. The click is a double
        one: GTK keeps a menu open on a click within half a second of its opening, taking it
        for the end of the click that opened it, and closes it on the next; a second click
        after the menu has closed is one click on the title bar for the window manager."""
        shell, window, _, full_height = self.open_page()
        client = window.client()
        title_bar = -window.frame_extents().top // 2
        for layout, key, where, at_the_left, close in (
                ("us", "alt+f", "File", False, "Escape"),
                ("us", "F10", "the application menu", True, "Escape"),
                ("us", "alt+o", "the application menu", True, "click"),
                ("ru,us", "alt+Cyrillic_a", "File", False, "Escape"),
        ):
            with self.subTest(key=key, layout=layout, close=close):
                harness.run(["setxkbmap", "-layout", layout], self.desktop.env)
                since = self.server.mark()
                window.press(key)
                shown = self.server.wait_for_report(
                    "resize", f"{key} to show the bar", since,
                    where=lambda r: r["innerHeight"] < full_height)
                menu = harness.wait_until(lambda: self.open_menu(shell, window),
                                          f"{key} to open {where}")
                self.assertEqual(menu.y, client.y + full_height - shown["innerHeight"],
                                 "the menu's top, at the bottom of the bar")
                self.assertEqual(menu.x == client.x, at_the_left, f"{where}'s left, {menu}")
                window.screenshot(self.artifacts / f"menu-from-{key}.png",
                                  harness.Rect(client.x, client.y, 400, 200))
                if close == "Escape":
                    window.press("Escape")
                else:
                    window.click(client.width // 2, title_bar, count=2)
                harness.wait_until(lambda: self.open_menu(shell, window) is None,
                                   f"{close} to close the menu")
                self.wait_for_height(full_height, since, "the bar to hide with its menu")
                self.check_page_has_the_keyboard(
                    window, since, expected_before=[] if key == "F10" else ["Alt"])
        self.stop(shell)
        self.assert_silent(shell)

    def check_page_has_the_keyboard(self, window, since, expected_before):
        """Types "k" and checks that the page's input gets it, and that before it the page saw
        only the keys `expected_before` (since `since`)."""
        typed = self.server.mark()
        window.press("k")
        seen = self.server.wait_for_report("keydown", 'the page to get "k"', typed,
                                           where=lambda r: r["key"] == "k")
        self.assertEqual(seen["target"], "input#source", "where the page has the keyboard")
        self.assertEqual([r["key"] for r in self.server.reports("keydown", since)],
                         [*expected_before, "k"], "the keys the page saw")

    @staticmethod
    def open_menu(shell, main, wanted=lambda menu: True):
        """The content area of the shell's open menu for which wanted(Rect) holds: a window of
        the shell that the window manager does not manage (override-redirect) and that is more
        than GTK's 1 × 1 drag-and-drop helper. None when no such menu is on the screen."""
        out = harness.run(["xdotool", "search", "--onlyvisible", "--pid", str(shell.pid)],
                          main.env, check=False)
        for number in out.split():
            window = harness.Window(f"0x{int(number):x}", main.env)
            info = harness.run(["xwininfo", "-id", window.id], main.env, check=False)
            if "Override Redirect State: yes" not in info or "IsViewable" not in info:
                continue
            area = window.client()
            if area.width > 1 and area.height > 1 and wanted(area):
                return area
        return None

    @staticmethod
    def other_window(shell, main):
        """The shell's window other than `main`, if there is one."""
        others = shell.other_windows(main)
        return harness.Window(others[0], main.env) if others else None


if __name__ == "__main__":
    harness.main()
