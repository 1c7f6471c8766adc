"""Requests for a new window: a link or a form aimed at a new window and a script opening one,
even on the app's own host, hand their URL to the system browser (the recording launcher)
exactly once and open no window. A script opening a window with no URL gets none, and nothing
is handed over."""

import harness


class NewWindowTest(harness.ShellTestCase):
    def test_new_windows_go_to_the_system_browser(self):
        shell, page, _ = self.open_link_checks()

        expected = []
        for check, query in [("blank-link", "via=blank-link"), ("blank-form", "via=blank-form"),
                             ("open-app-host", "via=open")]:
            seen = page.run(check)
            expected.append(self.config.launch(f"{self.config.app_url}/app/other.html?{query}"))
            self.assertEqual(shell.launches.wait_for(len(expected)), expected, check)
            self.assertFalse(seen.get("opened"), f"{check}: the page got no window")
        self.assertFalse(page.run("open-without-url")["opened"], "the page got no window")

        # The page still answers, from where it was, and the screen shows the one window.
        alive = page.run("alive")
        self.assertEqual(alive["location"], page.url)
        self.assertEqual(shell.launches.entries(), expected, "each request handed over once")
        self.assertEqual(len(shell.windows()), 1, "the shell's windows on the screen")
        loaded = [e["path"] for e in self.server.entries() if e["path"].startswith("/app/other")]
        self.assertEqual(loaded, [], "pages the shell loaded for a new window")

        self.stop(shell)
        self.assert_silent(shell)

    def test_script_opens_windows_without_a_gesture(self):
        shell, page, _ = self.open_link_checks()
        other_page = f"http://localhost:{self.config.port}/app/other.html"
        expected = []
        for check, url in [
                ("open-app-host-later", f"{self.config.app_url}/app/other.html?via=open-later"),
                ("open-other-host-later", f"{other_page}?via=open-later"),
                ("blank-link-later", f"{self.config.app_url}/app/other.html?via=blank-link-later")]:
            seen = page.run(check)
            expected.append(self.config.launch(url))
            self.assertEqual(shell.launches.wait_for(len(expected)), expected, check)
            self.assertFalse(seen.get("opened"), f"{check}: the page got no window")

        self.assertEqual(page.run("alive")["location"], page.url)
        self.assertEqual(shell.launches.entries(), expected, "each request handed over once")
        self.assertEqual(len(shell.windows()), 1, "the shell's windows on the screen")
        self.stop(shell)
        self.assert_silent(shell)


if __name__ == "__main__":
    harness.main()
