# SPDX-License-Identifier: GPL-3.0-or-later
"""What the AT-SPI checks share: starting Tohlu, finding it on the
accessibility bus, waiting for its events, and typing on the real X server,
each with a time limit. A check runs inside atspi_session.sh, with the path
of the program as its argument."""

import signal
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

Atspi.init()
# A call that gets no answer (a program stuck in a modal box) fails in
# seconds rather than hanging the check.
Atspi.set_timeout(3000, 15000)


class CheckFailed(Exception):
    pass


def check(condition, what):
    if not condition:
        raise CheckFailed(what)


def pump(seconds):
    """Lets the bus deliver what it has for a while."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.01)


def wait_for(predicate, what, seconds=5.0):
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while True:
        while context.pending():
            context.iteration(False)
        value = predicate()
        if value:
            return value
        if time.monotonic() > end:
            raise CheckFailed("timed out waiting for " + what)
        time.sleep(0.02)


def role(obj):
    return obj.get_role_name()


def states(obj):
    return {s.value_nick for s in obj.get_state_set().get_states()}


def children(obj):
    return [obj.get_child_at_index(i) for i in range(obj.get_child_count())]


def labels(obj):
    """The names of the objects that label obj (its labelled-by relation)."""
    names = []
    for relation in obj.get_relation_set():
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            names += [relation.get_target(i).get_name() for i in range(relation.get_n_targets())]
    return names


def find_window(app_name="Tohlu", title="Tohlu Checker", seconds=15.0):
    """The application and its window, once the program is on the bus."""

    def found():
        desktop = Atspi.get_desktop(0)
        for app in children(desktop):
            if app is not None and app.get_name() == app_name:
                for window in children(app):
                    if window.get_name() == title:
                        return app, window
        return None

    return wait_for(found, "the window %r of %r on the bus" % (title, app_name), seconds)


def child_named(window, name, role_name=None):
    for child in children(window):
        if child.get_name() == name and (role_name is None or role(child) == role_name):
            return child
    raise CheckFailed("no %s named %r in the window" % (role_name or "control", name))


def list_labelled(window, label):
    for child in children(window):
        if role(child) == "combo box" and label in labels(child):
            return child
    raise CheckFailed("no combo box labelled %r" % label)


def all_text(obj):
    return Atspi.Text.get_text(obj, 0, Atspi.Text.get_character_count(obj))


def text_lines(obj):
    """The lines of a text object, read as a screen reader reads them: a line
    at a time from the offset where the last one ended."""
    count = Atspi.Text.get_character_count(obj)
    lines, offset = [], 0
    while offset < count:
        line = Atspi.Text.get_text_at_offset(obj, offset, Atspi.TextBoundaryType.LINE_START)
        check(line.end_offset > offset, "the line at offset %d does not move on" % offset)
        lines.append(line.content)
        offset = line.end_offset
    return lines


def grab_focus(obj):
    Atspi.Component.grab_focus(obj)
    wait_for(lambda: "focused" in states(obj), "the focus in %r" % obj.get_name())


class Events:
    """Collects the events of the given types from Tohlu."""

    def __init__(self, types):
        self.seen = []
        self._listener = Atspi.EventListener.new(self._on_event)
        for event_type in types:
            self._listener.register(event_type)
        pump(0.2)

    def _on_event(self, event):
        self.seen.append((event.type, event.source, event.any_data, event.detail1, event.detail2))

    def clear(self):
        self.seen.clear()

    def wait(self, event_type, source, what, seconds=5.0):
        def match():
            for seen in self.seen:
                if seen[0].startswith(event_type) and seen[1] == source:
                    return seen
            return None

        return wait_for(match, what, seconds)

    def of(self, event_type, source):
        return [s for s in self.seen if s[0].startswith(event_type) and s[1] == source]


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=15)


def focus_x_window(title="Tohlu Checker"):
    """Gives the X input focus to the window: there is no window manager."""
    xdotool("search", "--sync", "--name", "^%s$" % title, "windowfocus", "--sync")


def run(main, listen=()):
    """Listens for the events named, starts the program named on the command
    line, runs main(events) on it and ends the program; a failure prints what
    the program said. Qt's bridge sends only the events it knows someone
    listens for, and learns that most surely as it starts."""
    check(len(sys.argv) == 2, "usage: %s PROGRAM" % sys.argv[0])
    # A time limit that ends the check still ends the program.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("FAILED: the check ran out of time"))
    events = Events(listen)
    output = tempfile.TemporaryFile()
    program = subprocess.Popen([sys.argv[1]], stdout=output, stderr=subprocess.STDOUT)
    failure = None
    try:
        main(events)
    except CheckFailed as error:
        failure = str(error)
    except GLib.Error as error:
        failure = "AT-SPI call: " + error.message
    except subprocess.SubprocessError as error:
        failure = str(error)
    finally:
        # Closed as a user closes it, by its quit key, so that its exit status
        # tells how it ended (and under the sanitizers LeakSanitizer checks it).
        try:
            focus_x_window()
            xdotool("key", "ctrl+q")
            status = program.wait(timeout=15)
            if status != 0 and not failure:
                failure = "the program ended with status %d on Ctrl+Q" % status
        except (subprocess.SubprocessError, CheckFailed) as error:
            program.kill()
            program.wait()
            if not failure:
                failure = "Ctrl+Q did not end the program: %s" % error
    if failure:
        print("FAILED:", failure, file=sys.stderr)
        output.seek(0)
        print("--- the program's output:", output.read().decode(errors="replace"), file=sys.stderr)
        sys.exit(1)
