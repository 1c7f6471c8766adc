"""The demo app's voice room (/app/voice.html) in the shell, with a real microphone: a
PulseAudio daemon of the test's own whose capture device WebKit records from, and a session
bus, as a desktop session has. The microphone is granted with no prompt and its audio reaches
the page's level meter, which a person sees filled while a tone plays and empty in silence; a
request to show notifications is denied. Without any sound server the room says that no
microphone was found, not that it was refused. (The machine has no camera, so the denial of
camera requests is shown by the window shell's own tests, with WebKit's mock devices.)"""

import statistics

import harness

VOICE_PAGE = "/app/voice.html"

# What WebKitGTK's web process itself prints once it captures audio, where it sets a property
# that its GStreamer does not have (Debian 12's, 1.22): not the shell's.
WEBKIT_CAPTURE_WARNING = "class 'GstAppSrc' has no property named 'automatic-eos'"

# A level the meter shows as sound (the tone reads 0.076), and the share of the meter's width
# the page fills for it (three times the level).
HEARD_LEVEL = 0.05
HEARD_FILL = 0.15
# The share of the meter's readings over four seconds that must show the tone.
HEARD_SHARE = 0.8


# The meter's fill, #22c55e, against its light grey track, #e2e4ee.
def is_fill(rgb):
    red, green, blue = rgb
    return green >= 150 and green - max(red, blue) >= 60


class VoiceRoomTest(harness.ShellTestCase):
    SERVER_OPTIONS = ("--redirect-app", VOICE_PAGE)

    def open_room(self, tone=False):
        """Starts a sound server whose microphone is silent or plays a tone, and the shell with
        it and a session bus; returns the shell with its voice room. The shell's user has a
        PulseAudio folder, which WebKit shows the web process read-only, and the sound server
        keeps its cookie there, as the run command's does (a pulse client that finds no server
        and no runtime folder, such as the run command's own look for one, leaves that folder
        without a cookie)."""
        profile = self.new_profile()
        (profile.config / "pulse").mkdir(mode=0o700)
        pulse = self.enterContext(harness.PulseAudio(
            self.workdir / "pulse", tone=tone, cookie=harness.pulse_cookie(profile.env())))
        return self.start_room(profile, pulse.env)

    def start_room(self, profile, env):
        bus = self.enterContext(harness.SessionBus())
        shell = self.start_shell(profile, env={**env, **bus.env})
        page = harness.ChecksPage(shell.window(), self.server, self.config.app_url, VOICE_PAGE)
        page.wait_loaded()
        return shell, page

    def watch_meter(self, shell, page, name):
        """Four seconds of the meter's readings as the page shows them (its levels and the
        rendered share of its width that the fill takes), then the share the screen shows
        filled, in a screenshot saved as `name`."""
        watched = page.run("meter")
        box = harness.Rect(*(round(watched["box"][k]) for k in ("x", "y", "width", "height")))
        image = shell.window().pixels(self.artifacts / name, box)
        return watched, len(image.columns(is_fill)) / box.width

    def assert_only_webkit_capture_noise(self, shell):
        self.assertEqual(shell.stdout(), "", "standard output")
        self.assertEqual([line for line in shell.stderr().splitlines()
                          if line and WEBKIT_CAPTURE_WARNING not in line], [], "standard error")

    def test_microphone_granted_and_notifications_denied(self):
        shell, page = self.open_room()

        self.assertEqual(page.run("devices")["kinds"], ["audioinput"])
        joined = page.run("join")
        self.assertEqual((joined["kind"], joined["state"], joined["metered"]),
                         ("audio", "live", True), "the room's microphone and its meter")
        # A silent microphone: the meter reads nothing and shows an empty bar.
        watched, seen = self.watch_meter(shell, page, "voice-room.png")
        self.assertEqual((set(watched["levels"]), set(watched["fills"])), ({0}, {0}), watched)
        self.assertEqual(seen, 0, "the share of the meter the screen shows filled")
        self.assertEqual(page.run("microphone")["tracks"], [{"kind": "audio", "state": "live"}])
        notifications = page.run("notifications")
        self.assertEqual((notifications["answer"], notifications["permission"]),
                         ("denied", "denied"))

        self.assertEqual(len(shell.windows()), 1, "no prompt or other window")
        self.stop(shell)
        self.assert_only_webkit_capture_noise(shell)

    def test_a_tone_fills_the_level_meter(self):
        # The microphone the run command gives a person who has no sound server.
        shell, page = self.open_room(tone=True)
        # Joined, the room measures what arrives; the capture's own latency comes first.
        harness.wait_until(lambda: page.run("join")["level"] > HEARD_LEVEL,
                           "the tone to reach the meter")
        watched, seen = self.watch_meter(shell, page, "voice-room-tone.png")
        shown = [level > HEARD_LEVEL and fill >= HEARD_FILL
                 for level, fill in zip(watched["levels"], watched["fills"], strict=True)]
        self.assertGreaterEqual(statistics.fmean(shown), HEARD_SHARE,
                                f"the share of readings that show the tone: {watched}")
        self.assertGreaterEqual(seen, HEARD_FILL, "the share of the meter the screen shows filled")
        self.stop(shell)
        self.assert_only_webkit_capture_noise(shell)

    def test_no_sound_server_is_no_microphone_found(self):
        # A server address that nothing answers, so that no client starts a server of its own.
        shell, page = self.start_room(
            self.new_profile(), {"PULSE_SERVER": f"unix:{self.workdir / 'no-sound-server'}"})
        self.assertEqual(page.run("devices")["kinds"], [])
        joined = page.run("join")
        self.assertEqual(joined["status"], "No microphone found.", joined)
        self.stop(shell)


if __name__ == "__main__":
    harness.main()
