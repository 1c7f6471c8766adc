"""What the web app stores (a login cookie, a local-storage entry) is still there when the
shell is quit and started again by the same user."""

import harness


class PersistenceTest(harness.ShellTestCase):
    def test_cookie_and_local_storage_survive_a_restart(self):
        profile = self.new_profile()

        first = self.start_shell(profile)
        first.window()
        session = self.server.wait_for_report("session", "the page to start a session")
        self.assertEqual(session["kept"], {"cookie": False, "storage": False}, "a new profile")
        cookie = f"vornake_demo_session={session['cookie']}"
        self.assertIn(cookie, session["cookies"])
        self.stop(first)

        since = self.server.mark()
        second = self.start_shell(profile)
        window = second.window()
        request = self.server.wait_for(
            lambda e: e["method"] == "GET" and e["path"] == "/app",
            "the restarted shell to request /app", since)
        self.assertIn(cookie, (request["cookie"] or "").split("; "))
        loaded = self.wait_until_loaded(since)
        self.assertIn(cookie, loaded["cookies"].split("; "))
        self.assertEqual(loaded["storage"], session["storage"], "local storage")
        resumed = self.server.wait_for_report("session", since=since)
        self.assertEqual(resumed["kept"], {"cookie": True, "storage": True})
        window.screenshot(self.artifacts / "restarted.png")
        self.stop(second)

        self.assertTrue((profile.data / "com.vornake.desktop").is_dir(),
                        "web data in the XDG data folder")


if __name__ == "__main__":
    harness.main()
