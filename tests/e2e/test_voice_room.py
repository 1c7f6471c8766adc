"""The demo app's voice room (/app/voice.html) in the shell, with a real microphone: a
PulseAudio daemon of the test's own whose silent capture device WebKit records from, and a
session bus, as a desktop session has. The microphone is granted with no prompt and its audio
reaches the page's level meter; a request to show notifications is denied. (The machine has no
camera, so the denial of camera requests is shown by the window shell's own tests, with
WebKit's mock devices.)"""

import harness

VOICE_PAGE = "/app/voice.html"

# What WebKitGTK's web process itself prints once it captures audio, when it runs on an older
# GStreamer than it was built for: not the shell's.
WEBKIT_CAPTURE_WARNING = "class 'GstAppSrc' has no property named 'automatic-eos'"


class VoiceRoomTest(harness.ShellTestCase):
    SERVER_OPTIONS = ("--redirect-app", VOICE_PAGE)

    def test_microphone_granted_and_notifications_denied(self):
        pulse = self.enterContext(harness.PulseAudio(self.workdir / "pulse"))
        bus = self.enterContext(harness.SessionBus())
        shell = self.start_shell(env={**pulse.env, **bus.env})
        page = harness.ChecksPage(shell.window(), self.server, self.config.app_url, VOICE_PAGE)
        page.wait_loaded()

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


if __name__ == "__main__":
    harness.main()
