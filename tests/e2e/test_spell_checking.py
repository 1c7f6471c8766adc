"""Spell checking while typing, in the demo app's message box, with real key presses: a word the
dictionary of the locale's language lacks gets the spelling marker (WebKit's red wavy line),
the words before it, spelled right, get none. The languages come from the locale, English when
it names none or none that has a dictionary; the machine has the American English one
(Debian's hunspell-en-us), and the test installs a tiny German one of its own in the user's
enchant folder when it needs one."""

import harness

# A German dictionary of two words, in hunspell's format, for the user's enchant folder.
GERMAN_WORDS = ["hallo", "welt"]

# What the spelling marker is drawn with: red, with lighter red where it is smoothed.
def is_marker(rgb):
    red, green, blue = rgb
    return red >= 200 and red - max(green, blue) >= 80


# The demo app's text is #1f2330 on white, smoothed; the box's border and focus ring are light.
def is_ink(rgb):
    return max(rgb) < 160


# In the 15 px DejaVu Sans of the demo app, the letters of a word are at most 3 empty pixel
# columns apart, and words at least 6 (a space and the letters' side bearings).
LETTER_GAP = 4
# The caret is one column wide, any letter wider.
CARET_WIDTH = 1


def words(columns):
    """The (first, last) columns of each run of ink columns that are at most LETTER_GAP empty
    columns apart, without the caret."""
    runs = []
    for x in columns:
        if runs and x - runs[-1][1] <= LETTER_GAP + 1:
            runs[-1][1] = x
        else:
            runs.append([x, x])
    return [tuple(run) for run in runs if run[1] - run[0] + 1 > CARET_WIDTH]


class SpellCheckingTest(harness.ShellTestCase):
    def test_the_misspelled_word_alone_is_marked(self):
        """Each locale types words spelled right and then one that is not. The dictionaries load
        right after the web view's first key: the box is reached by a click, whose typing
        follows at once, or by Tab, with no button ever pressed."""
        cases = [
            # what, the locale, whether the German dictionary is there, the words typed, how
            # the message box gets the keyboard
            ("a locale that names no language: English", {"LANG": "C.UTF-8"}, False,
             ["hello", "world"], "wrold", "click"),
            ("the locale's language", {"LANGUAGE": "de_DE.UTF-8@euro"}, True,
             ["hallo", "welt"], "hello", "click"),
            ("a language with no dictionary: English", {"LANGUAGE": "de_DE"}, False,
             ["hello", "world"], "wrold", "click"),
            ("the keyboard alone, no click", {"LANG": "C.UTF-8"}, False,
             ["hello", "world"], "wrold", "tab"),
        ]
        for what, locale, german, right, wrong, reach in cases:
            with self.subTest(what):
                profile = self.new_profile()
                if german:
                    folder = profile.config / "enchant" / "hunspell"
                    folder.mkdir(parents=True)
                    (folder / "de_DE.aff").write_text("SET UTF-8\n")
                    (folder / "de_DE.dic").write_text(
                        f"{len(GERMAN_WORDS)}\n" + "".join(f"{w}\n" for w in GERMAN_WORDS))
                since = self.server.mark()
                shell = self.start_shell(profile, env=locale)
                window = shell.window()
                place = self.server.wait_for_page("/app", since)["messageBox"]
                box = harness.Rect(*(round(place[k]) for k in ("x", "y", "width", "height")))
                if reach == "click":
                    window.click(box.x + box.width // 2, box.y + box.height // 2)
                else:
                    self.tab_to(window, "input#message")
                window.type(" ".join([*right, wrong]) + " ")

                shot = self.artifacts / f"message-box-{self.runs}.png"

                def marked():
                    image = window.pixels(shot, box)
                    return image if image.columns(is_marker) else None
                image = harness.wait_until(marked, f'the marker under "{wrong}"')
                typed = words(image.columns(is_ink))
                self.assertEqual(len(typed), len(right) + 1, f"the words seen in {shot}")
                marks = image.columns(is_marker)
                first, last = typed[-1]
                self.assertGreaterEqual(marks[0], first - 2, f'marks left of "{wrong}"')
                self.assertLessEqual(marks[-1], last + 2, f'marks right of "{wrong}"')
                self.assertGreater(len(marks), (last - first) // 2, f'"{wrong}" is underlined')
                self.stop(shell)
                self.assert_silent(shell)


if __name__ == "__main__":
    harness.main()
