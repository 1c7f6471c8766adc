"""A page's file input opens the system's open dialog (GTK's own file chooser: there is no
desktop portal here) with no filter from the page's accepted types. Escape hands the page
nothing (it sees "cancel"); typing a file's path and pressing Return hands it that file, in the
folder input too, whose dialog opens files. The dialog does not hold up the rest of the shell:
asked to end with the dialog open, the shell ends normally. The shell says nothing throughout."""

import harness

FILES_PAGE = "/app/files.html"


class FileChooserTest(harness.ShellTestCase):
    def setUp(self):
        super().setUp()
        self.chosen = self.workdir / "chosen" / "meeting notes.txt"
        self.chosen.parent.mkdir()
        self.chosen.write_text("agenda\n")

    def open_files_page(self):
        """Starts the shell and goes from the app page through the link checks to the file
        inputs. Returns the shell, its window and the page."""
        shell, links, _ = self.open_link_checks()
        return shell, links.window, links.go_to("files-page", FILES_PAGE)

    def open_dialog(self, shell, window, page, input_id):
        """Clicks the input's button and returns the dialog that it opens, once it has the
        keyboard."""
        box = page.run("inputs")["inputs"][input_id]["box"]
        window.click(int(box["x"]) + 10, int(box["y"] + box["height"] / 2))
        others = harness.wait_until(lambda: shell.other_windows(window),
                                    "the open dialog to be shown")
        self.assertEqual(len(others), 1, "the shell's windows besides its own")
        dialog = harness.Window(others[0], window.env)
        harness.wait_until(lambda: dialog.frame_extents() and dialog.focused(),
                           "the open dialog to have the keyboard")
        return dialog

    def open_button_enabled(self, dialog):
        """Whether the dialog's Open button, its last at the bottom right, shows as enabled:
        GTK enables it a moment after the typing in its location entry stops. An enabled
        button's label is dark, a disabled one's grey."""
        client = dialog.client()
        shot = dialog.screenshot(self.workdir / "open-button.png",
                                 harness.Rect(client.x + client.width - 90,
                                              client.y + client.height - 45, 80, 35))
        darkest = harness.run(["convert", str(shot), "-colorspace", "Gray", "-format",
                               "%[fx:int(255*minima)]", "info:"], dialog.env)
        return int(darkest) < 100

    def choose_by_path(self, shell, dialog, path):
        """Types the path into the dialog's location entry (Alt+Home leaves the recent files
        for the home folder, Ctrl+L opens the entry) and opens it."""
        dialog.press("alt+Home")
        dialog.press("ctrl+l")
        harness.run(["xdotool", "type", str(path)], dialog.env)
        harness.wait_until(lambda: self.open_button_enabled(dialog),
                           "the Open button to be enabled")
        dialog.press("Return")
        harness.wait_until(lambda: dialog.id not in shell.windows(), "the dialog to close")

    def test_escape_hands_nothing_and_a_typed_path_hands_that_file(self):
        shell, window, page = self.open_files_page()
        inputs = page.run("inputs")["inputs"]
        self.assertEqual({name: (i["multiple"], i["webkitdirectory"]) for name, i in inputs.items()},
                         {"one-file": (False, False), "several-files": (True, False),
                          "folder": (False, True)}, "what the inputs ask for")

        since = self.server.mark()
        dialog = self.open_dialog(shell, window, page, "one-file")
        dialog.screenshot(self.artifacts / "open-dialog.png")
        dialog.press("Escape")
        self.assertEqual(self.server.wait_for_report("chosen", since=since),
                         {"event": "chosen", "input": "one-file", "after": "cancel", "files": []})
        self.assertEqual(self.server.reports("chosen", since), [
            {"event": "chosen", "input": "one-file", "after": "cancel", "files": []}])
        self.assertNotIn(dialog.id, shell.windows(), "the dialog after Escape")

        # The first input asks for PNG images; the dialog has no filter, so a text file is taken.
        # The folder input's dialog opens files too: WebKitGTK does not tell the shell that the
        # input asks for a folder.
        for input_id in ("one-file", "folder"):
            harness.wait_until(window.focused, "the shell's window to have the keyboard again")
            since = self.server.mark()
            self.choose_by_path(shell, self.open_dialog(shell, window, page, input_id),
                                self.chosen)
            self.assertEqual(self.server.wait_for_report("chosen", since=since), {
                "event": "chosen", "input": input_id, "after": "change",
                "files": [{"name": self.chosen.name, "relativePath": ""}]})
        window.screenshot(self.artifacts / "chosen.png")

        self.stop(shell)
        self.assert_silent(shell)

    def test_the_shell_ends_normally_with_the_dialog_open(self):
        shell, window, page = self.open_files_page()
        self.open_dialog(shell, window, page, "several-files")
        self.stop(shell)
        self.assert_silent(shell)


if __name__ == "__main__":
    harness.main()
