"""The mouse's back and forward buttons, over the demo app's mouse buttons page
(/app/mouse.html, linked from the link checks). Each press and release reaches the page as a DOM
"mousedown" and "mouseup" with button 3 (back) or 4 (forward), dispatched on the element under
the pointer, with the pointer's place in the view and on the screen, the buttons held, the click
count and the modifiers. On release the window goes one step back or forward in its history,
unless the page cancelled the "mouseup"."""

import harness

MOUSE_PAGE = "/app/mouse.html"
BACK, FORWARD = 8, 9
# X's button number: the DOM's button, and its bit in the DOM's mask of held buttons.
DOM_BUTTON = {BACK: (3, 8), FORWARD: (4, 16)}


class MouseButtonsTest(harness.ShellTestCase):
    maxDiff = None

    def setUp(self):
        """Opens the mouse buttons page from the link checks, then its second page, so that the
        window has a step to go back to."""
        super().setUp()
        self.shell, links, _ = self.open_link_checks()
        self.window = links.window
        self.first = f"{self.config.app_url}{MOUSE_PAGE}"
        self.second = f"{self.first}?page=2"
        since = self.server.mark()
        self.window.press("Tab")
        self.window.press("Return")
        self.page = harness.ChecksPage(self.window, self.server, self.config.app_url, MOUSE_PAGE)
        self.page.wait_loaded(since)
        self.pad = self.shown_after(lambda: self.window.press(self.page.keys["next-page"]),
                                    self.second)["pad"]

    def shown_after(self, act, location):
        """Acts, then waits for the page at `location` to be shown; returns its report."""
        since = self.server.mark()
        act()
        return self.server.wait_for_report("shown", f"{location} to be shown", since,
                                           where=lambda r: r["location"] == location)

    def point(self, place=0):
        """A point of the page's pointer area, in the view: the `place`th of a row of points
        far enough apart that GDK does not count clicks at two of them as one double click."""
        return (int(self.pad["x"]) + 40 + 30 * place, int(self.pad["y"] + self.pad["height"] / 2))

    def use_button(self, button, point, modifier=None, clicks=1):
        """Clicks `button` at `point` of the view (`clicks` times in a row, at once), with
        `modifier` held if given, and returns the page's reports of the 2 × clicks events."""
        client = self.window.client()
        since = self.server.mark()
        held = ["keydown", modifier] if modifier else []
        released = ["keyup", modifier] if modifier else []
        harness.run(["xdotool", "mousemove", str(client.x + point[0]), str(client.y + point[1]),
                     *held, "click", "--repeat", str(clicks), "--delay", "0", str(button), *released],
                    self.window.env)
        count = 2 * clicks

        def reported():
            seen = self.server.reports("mouse", since)
            return seen if len(seen) >= count else None
        seen = harness.wait_until(reported, f"the page to report {count} events of button {button}")
        # In the order the page saw them, which the reports need not reach the server in.
        seen.sort(key=lambda report: report.pop("order"))
        return seen

    def expected(self, kind, button, point, location, **fields):
        """The page's report of a "mousedown" or "mouseup" of `button` at `point`."""
        client = self.window.client()
        x, y = point
        dom_button, bit = DOM_BUTTON[button]
        return {
            "event": "mouse", "type": kind, "target": "div#pad", "location": location,
            "button": dom_button, "buttons": bit if kind == "mousedown" else 0,
            "x": x, "clientX": x, "layerX": x, "pageX": x,
            "y": y, "clientY": y, "layerY": y, "pageY": y,
            "screenX": client.x + x, "screenY": client.y + y, "detail": 1,
            "ctrlKey": False, "metaKey": False, "shiftKey": False, "altKey": False,
            "bubbles": True, "cancelable": True, "composed": True, "cancelBubble": False,
            "isTrusted": False, "viewIsWindow": True, "defaultPrevented": False, **fields}

    def toggle_stay(self, stay):
        """Ticks or clears "Stay on this page" on the second page with the page's key."""
        check = self.page.run("toggle-stay")
        self.assertEqual((check["stay"], check["location"]), (stay, self.second))

    def test_back_goes_back_and_forward_goes_forward(self):
        point = self.point()
        for button, location, destination in [(BACK, self.second, self.first),
                                               (FORWARD, self.first, self.second)]:
            reports = []
            self.shown_after(lambda: reports.extend(self.use_button(button, point)), destination)
            self.assertEqual(reports, [self.expected("mousedown", button, point, location),
                                       self.expected("mouseup", button, point, location)])
        self.stop(self.shell)
        self.assert_silent(self.shell)

    def test_a_cancelled_mouseup_stays_on_the_page(self):
        self.toggle_stay(True)
        since = self.server.mark()
        cancelled = {"defaultPrevented": True}
        # Alt last: the menu bar it shows is hidden again on its release, but the web view may
        # take a moment to move back up, and a case after it would see the page shifted.
        cases = [(BACK, None, None), (FORWARD, None, None), (BACK, "ctrl", "ctrlKey"),
                 (BACK, "shift", "shiftKey"), (BACK, "super", "metaKey"), (BACK, "alt", "altKey")]
        for place, (button, modifier, field) in enumerate(cases):
            with self.subTest(button=button, modifier=modifier):
                point = self.point(place)
                held = {field: True} if field else {}
                seen = self.use_button(button, point, modifier)
                expected = [
                    self.expected("mousedown", button, point, self.second, **held),
                    self.expected("mouseup", button, point, self.second, **held, **cancelled)]
                if modifier == "alt":
                    # Holding Alt shows the menu bar, which moves the page down by its height:
                    # the vertical place in the page is not the one in the window.
                    for report in seen + expected:
                        for name in ("y", "clientY", "layerY", "pageY"):
                            report.pop(name)
                self.assertEqual(seen, expected)
        # A double click: the second press and its release count two (their places are not
        # compared, as the page may still be shifted by the bar of the Alt case).
        double = self.use_button(BACK, self.point(len(cases)), clicks=2)
        self.assertEqual([(r["type"], r["detail"], r["buttons"]) for r in double],
                         [("mousedown", 1, 8), ("mouseup", 1, 0),
                          ("mousedown", 2, 8), ("mouseup", 2, 0)])

        # Still on the second page, and the next uncancelled back button goes back one step.
        self.toggle_stay(False)
        self.shown_after(lambda: self.use_button(BACK, self.point(len(cases) + 1)), self.first)
        self.assertEqual([r["location"] for r in self.server.reports("shown", since)],
                         [self.first])
        self.stop(self.shell)
        self.assert_silent(self.shell)


if __name__ == "__main__":
    harness.main()
