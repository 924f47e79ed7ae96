# The game read over AT-SPI as a screen reader reads it, for the scripts and the autopkgtests: its
# application, its windows and named controls, the keys a player presses, and the news it tells a
# reader without a focus change. Needs python3-gi and gir1.2-atspi-2.0.
import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

MAIN_TITLE = "Krevel ver1.00EN"
SEAT_NAMES = ["you"] + ["%d comp" % seat for seat in range(1, 9)]
LOG_NAME = "Game log"
PROMPT_NAME = "Prompt"
TEXT_ROLES = (Atspi.Role.TEXT, Atspi.Role.ENTRY)
KEY_RETURN = 0xFF0D
KEY_DIGIT_0 = 0x30
# Qt announces from 6.8 on; before, the news is a notification becoming shown.
ANNOUNCED_FROM = (6, 8)
NEWS_KINDS = ("object:announcement", "object:state-changed:showing")
ReadError = GLib.Error  # an object went away, or changed, while it was read


def descendants(accessible, depth=0):
    yield accessible
    if depth > 30:
        return
    for k in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(k)
        if child is not None:
            yield from descendants(child, depth + 1)


def text_of(accessible):
    if "Text" not in accessible.get_interfaces():
        return ""
    return Atspi.Text.get_text(accessible, 0, Atspi.Text.get_character_count(accessible))


def application(pid):
    """The process's application on the AT-SPI desktop, or None."""
    desktop = Atspi.get_desktop(0)
    for k in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(k)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def windows(app):
    """The application's top-level windows, as (name, accessible)."""
    found = []
    for k in range(app.get_child_count()):
        window = app.get_child_at_index(k)
        if window is not None:
            found.append((window.get_name(), window))
    return found


def window_text(window):
    """All a reader reads in a window, its labels' and texts' words, for a failure message."""
    words = []
    for accessible in descendants(window):
        said = accessible.get_name() or text_of(accessible)
        if said:
            words.append(said)
    return " | ".join(words)


class Controls:
    """The main window's named controls, as a screen reader finds them: the seats' buttons by their
    names, the main button (the push button that is no seat), the log and the prompt."""

    def __init__(self, window):
        self.window = window
        self.seats = {}
        self.main_button = None
        self.log = None
        self.prompt = None
        self.problems = []
        for accessible in descendants(window):
            role, name = accessible.get_role(), accessible.get_name()
            if role == Atspi.Role.PUSH_BUTTON and name in SEAT_NAMES:
                self._keep(self.seats, name, accessible, "seat buttons named %r" % name)
            elif role == Atspi.Role.PUSH_BUTTON:
                self._keep_one("main_button", accessible, "push buttons that are no seat")
            elif role == Atspi.Role.LIST and name == LOG_NAME:
                self._keep_one("log", accessible, "lists named %r" % LOG_NAME)
            elif role in TEXT_ROLES and name == PROMPT_NAME:
                self._keep_one("prompt", accessible, "texts named %r" % PROMPT_NAME)
        self.problems += ["no push button named %r" % name for name in SEAT_NAMES if name not in self.seats]
        if self.main_button is None:
            self.problems.append("no main button (a push button not named after a seat)")
        if self.log is None:
            self.problems.append("no list named %r" % LOG_NAME)
        if self.prompt is None:
            self.problems.append("no text (role text or entry) named %r" % PROMPT_NAME)

    def _keep(self, found, key, accessible, what):
        if key in found:
            self.problems.append("two " + what)
        found[key] = accessible

    def _keep_one(self, slot, accessible, what):
        if getattr(self, slot) is not None:
            self.problems.append("two " + what)
        setattr(self, slot, accessible)

    def log_lines(self, count=None):
        """The log's lines, newest first as it shows them; the newest count alone if given."""
        total = self.log.get_child_count()
        return [self.log.get_child_at_index(k).get_name() for k in range(min(total, count or total))]

    def log_length(self):
        return self.log.get_child_count()

    def prompt_text(self):
        return text_of(self.prompt)


def press_key(keysym):
    """Presses and releases a key as the X server's own keyboard would (XTEST); whichever window has
    the focus gets it."""
    return Atspi.generate_keyboard_event(keysym, None, Atspi.KeySynthType.SYM)


def pump():
    """Lets every event that arrived be heard."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def version_of(app):
    """The toolkit's version the application reports, as numbers: (6, 4, 2)."""
    try:
        return tuple(int(part) for part in app.get_toolkit_version().split(".")[:3])
    except ValueError:
        return ()


class News:
    """What the game tells a reader without moving the focus, as the reader gets it: the events of
    the kind its Qt sends (an announcement from Qt 6.8 on, a notification becoming shown before) and
    the text each carries, in the order they came. Listening starts before the game does: Qt's
    bridge sends only the kinds of events some reader listens to."""

    def __init__(self):
        self.announced = True
        self._heard = []
        self._listener = Atspi.EventListener.new(self._hear)
        for kind in NEWS_KINDS:
            if not self._listener.register(kind):
                raise RuntimeError("the AT-SPI registry refused a listener for " + kind)

    def _hear(self, event):
        data = event.any_data
        if hasattr(data, "get_value"):  # a GValue, where PyGObject does not unpack it
            data = data.get_value()
        self._heard.append((event.type, event.detail1, event.source, data))

    def use_the_kind_of(self, app):
        """Counts the kind of event that the application's toolkit sends for news."""
        self.announced = version_of(app)[:2] >= ANNOUNCED_FROM

    def kind(self):
        return "announcement (object:announcement)" if self.announced else \
            "notification shown (object:state-changed:showing from a notification)"

    def clear(self):
        pump()
        self._heard = []

    def texts(self):
        """The news heard since the last clear, each as the reader reads it: an announcement's text,
        or a shown notification's name and its labels'."""
        pump()
        said = []
        for kind, detail, source, data in self._heard:
            if source is None:
                continue
            if self.announced and kind.startswith("object:announcement"):
                said.append(data if isinstance(data, str) else source.get_name())
            elif not self.announced and kind == "object:state-changed:showing" and detail == 1 \
                    and source.get_role() == Atspi.Role.NOTIFICATION:
                parts = [source.get_name()]
                for k in range(source.get_child_count()):
                    label = source.get_child_at_index(k)
                    if label is not None and label.get_role() in (Atspi.Role.LABEL, Atspi.Role.STATIC):
                        parts.append(label.get_name())
                said.append("".join(parts))
        return said

    def described(self):
        """Every event heard since the last clear, for a failure message."""
        pump()
        lines = []
        for kind, detail, source, data in self._heard:
            role = source.get_role_name() if source is not None else "nothing"
            lines.append("%s %d from %s%s" % (kind, detail, role, ": %r" % data if isinstance(data, str) else ""))
        return "; ".join(lines) if lines else "no events"
