"""The demo app's voice room (/app/voice.html) in the shell, with a real microphone: a
PulseAudio daemon of the test's own whose capture device WebKit records from, and a session
bus, as a desktop session has. The microphone is granted with no prompt and its audio reaches
the page's level meter; a request to show notifications is denied. Without any sound server the
room says that no microphone was found, not that it was refused. (The machine has no camera, so
the denial of camera requests is shown by the window shell's own tests, with WebKit's mock
devices.)"""

import harness

VOICE_PAGE = "/app/voice.html"

# What WebKitGTK's web process itself prints once it captures audio, when it runs on an older
# GStreamer than it was built for: not the shell's.
WEBKIT_CAPTURE_WARNING = "class 'GstAppSrc' has no property named 'automatic-eos'"


class VoiceRoomTest(harness.ShellTestCase):
    SERVER_OPTIONS = ("--redirect-app", VOICE_PAGE)

    def open_room(self, env):
        """Starts the shell with `env` and a session bus; returns it with its voice room."""
        bus = self.enterContext(harness.SessionBus())
        shell = self.start_shell(env={**env, **bus.env})
        page = harness.ChecksPage(shell.window(), self.server, self.config.app_url, VOICE_PAGE)
        page.wait_loaded()
        return shell, page

    def test_microphone_granted_and_notifications_denied(self):
        pulse = self.enterContext(harness.PulseAudio(self.workdir / "pulse"))
        shell, page = self.open_room(pulse.env)

        self.assertEqual(page.run("devices")["kinds"], ["audioinput"])
        joined = page.run("join")
        self.assertEqual((joined["kind"], joined["state"], joined["metered"]),
                         ("audio", "live", True), "the room's microphone and its meter")
        shell.window().screenshot(self.artifacts / "voice-room.png")
        self.assertEqual(page.run("microphone")["tracks"], [{"kind": "audio", "state": "live"}])
        notifications = page.run("notifications")
        self.assertEqual((notifications["answer"], notifications["permission"]),
                         ("denied", "denied"))

        self.assertEqual(len(shell.windows()), 1, "no prompt or other window")
        self.stop(shell)
        self.assertEqual(shell.stdout(), "", "standard output")
        self.assertEqual([line for line in shell.stderr().splitlines()
                          if line and WEBKIT_CAPTURE_WARNING not in line], [], "standard error")

    def test_a_tone_moves_the_level_meter(self):
        # The microphone the run command gives a person who has no sound server.
        pulse = self.enterContext(harness.PulseAudio(self.workdir / "pulse", tone=True))
        shell, page = self.open_room(pulse.env)
        # Joined, the room measures what arrives; the capture's own latency comes first. Its
        # level as the meter shows it: a silent microphone reads 0.
        harness.wait_until(lambda: page.run("join")["level"] > 0.05, "the tone to reach the meter")
        shell.window().screenshot(self.artifacts / "voice-room-tone.png")
        self.stop(shell)

    def test_no_sound_server_is_no_microphone_found(self):
        # A server address that nothing answers, so that no client starts a server of its own.
        shell, page = self.open_room({"PULSE_SERVER": f"unix:{self.workdir / 'no-sound-server'}"})
        self.assertEqual(page.run("devices")["kinds"], [])
        joined = page.run("join")
        self.assertEqual(joined["status"], "No microphone found.", joined)
        self.stop(shell)


if __name__ == "__main__":
    harness.main()
