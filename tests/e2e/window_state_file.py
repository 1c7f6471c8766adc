"""The window state file as the window state scenarios see it: where the shell keeps it in a
profile, records, the exact text the shell writes, and a test case with the geometry the main
window opens with."""

import json

import harness

KEYS = ("width", "height", "x", "y", "prev_x", "prev_y",
        "maximized", "visible", "decorated", "fullscreen")

# The main window's content size when nothing is saved.
OPENING_SIZE = (1440, 900)


def record(width, height, x, y, prev_x=0, prev_y=0,
           maximized=False, visible=True, decorated=True, fullscreen=False):
    """One window's saved state, its keys in the written order."""
    values = (width, height, x, y, prev_x, prev_y, maximized, visible, decorated, fullscreen)
    return dict(zip(KEYS, values))


def render(records):
    """The exact text the shell writes for `records` (label to record, in their order): two
    spaces per level, no line feed after the closing brace."""
    if not records:
        return "{}"
    value = lambda v: ("true" if v else "false") if isinstance(v, bool) else str(v)
    entries = []
    for label, fields in records.items():
        lines = ",\n".join(f'    "{key}": {value(fields[key])}' for key in KEYS)
        entries.append(f"  {json.dumps(label, ensure_ascii=False)}: {{\n{lines}\n  }}")
    return "{\n" + ",\n".join(entries) + "\n}"


class StateFile:
    """The window state file of a profile:
    $XDG_CONFIG_HOME/com.vornake.desktop/.window-state.json."""

    def __init__(self, profile):
        self.folder = profile.config / "com.vornake.desktop"
        self.path = self.folder / ".window-state.json"

    def exists(self):
        return self.path.exists()

    def bytes(self):
        return self.path.read_bytes()

    def text(self):
        return self.bytes().decode("utf-8")

    def records(self):
        """The records, in the file's order."""
        return json.loads(self.text())

    def write(self, content):
        """Puts `content` in place of the file, as a previous run would have left it: text as
        it is, records in the written form."""
        self.folder.mkdir(parents=True, exist_ok=True)
        self.path.write_text(content if isinstance(content, str) else render(content),
                             encoding="utf-8")


class WindowStateTestCase(harness.ShellTestCase):
    """A scenario with one profile, whose state file persists across the runs of the shell."""

    def setUp(self):
        super().setUp()
        self.profile = self.new_profile()
        self.state = StateFile(self.profile)

    def start(self, env=None):
        """Starts the shell on the scenario's profile, with `env` added to its environment;
        returns it and its window, once the app page has loaded."""
        since = self.server.mark()
        shell = self.start_shell(self.profile, env=env)
        window = shell.window()
        self.wait_until_loaded(since)
        return shell, window

    def opening_position(self, size=OPENING_SIZE):
        """Where the main window's frame opens when nothing is saved: the top-left corner that
        centres a content area of `size` pixels (1440 × 900 at scale 1) in the work area."""
        area = self.desktop.work_area()
        return (area.x + (area.width - size[0]) // 2,
                area.y + (area.height - size[1]) // 2)

    def wait_for_geometry(self, window, position, size, what):
        """Waits until the window's frame is at `position` and its content area has `size`."""
        seen = []

        def there():
            frame, client = window.frame(), window.client()
            seen[:] = [(frame.x, frame.y), (client.width, client.height)]
            return seen == [position, size]
        try:
            harness.wait_until(there, what)
        except AssertionError as error:
            raise AssertionError(f"{error}; last seen: frame at {seen[0]}, content {seen[1]}")

    def move(self, window, position, tool="xdotool"):
        """Moves the window's frame to `position`, and waits until the shell has seen it."""
        window.request_position(*position, tool=tool)
        harness.wait_until(lambda: (window.frame().x, window.frame().y) == position,
                           f"the window to move to {position}")
        self.caught_up(window)

    def assert_written_form(self):
        """Checks that the file is exactly what the shell writes for its own records."""
        text = self.state.text()
        self.assertEqual(text, render(json.loads(text)), "the written form")
