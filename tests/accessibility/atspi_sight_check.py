# SPDX-License-Identifier: GPL-3.0-or-later
"""The sight window through the accessibility bus, as a screen reader meets
it: opened by F2 from the main window, a frame with its title, the focus on
its first list, every field and list by its name, a sight typed on the
keyboard and worked with Alt+W, the sheet read line by line, the result
heard in one sentence, and Alt+U printing the main window's worksheet."""

import re

import atspi_support as a

FIELDS = ["Date", "UT", "Hs degrees", "Hs minutes", "Index error", "Height of eye", "Temperature",
          "Pressure"]
LISTS = ["Body", "Index error side", "Height of eye unit", "Limb"]
# Typed in tab order from the Body list (which keeps the Sun): None is a
# stop passed with Tab alone.
SIGHT = [None, "2026-12-26", "14:23:05", "27", "15.9", "2.0", None, "3"]
FIGURE = r"[NS]? ?-?\d+\u00b0\d\d\.\d'"


def sight_figure(lines, label):
    for line in lines:
        match = re.match(r"%s +(%s)" % (label, FIGURE), line)
        if match:
            return match.group(1)
    raise a.CheckFailed("no %s line on the sheet" % label)


def check_controls(window):
    for name in FIELDS:
        a.child_named(window, name, "text")
    for label in LISTS:
        a.list_labelled(window, label)
    body = a.list_labelled(window, "Body")
    a.wait_for(lambda: "focused" in a.states(body), "the focus in the Body list on opening")
    a.check(body.get_name() == "Sun", "the Body list opens on %r" % body.get_name())
    print("sight window: %d fields and %d lists named, the focus in Body"
          % (len(FIELDS), len(LISTS)))


def type_sight(window):
    for text in SIGHT:
        if text:
            a.xdotool("type", "--delay", "20", text)
        a.xdotool("key", "Tab")
    date = a.child_named(window, FIELDS[0], "text")
    a.wait_for(lambda: a.all_text(date) == "2026-12-26", "the date typed")
    # Back through the fields with Shift+Tab: each selected whole, as a
    # reader speaks it ("27 selected"), its caret at the end, no label of
    # its own but its name.
    typed = list(zip(FIELDS, [t for t in SIGHT if t]))
    a.xdotool("key", "shift+Tab")
    for name, text in reversed(typed):
        field = a.child_named(window, name, "text")
        if name == "Index error":
            a.xdotool("key", "shift+Tab")
        a.wait_for(lambda: "focused" in a.states(field), "the focus back in %s" % name)
        got = a.all_text(field)
        start, end = a.Atspi.Text.get_selection(field, 0).start_offset, \
            a.Atspi.Text.get_selection(field, 0).end_offset
        selected = a.Atspi.Text.get_text(field, start, end)
        a.check(got == text and selected == text and (start, end) == (0, len(text)),
                "%s holds %r, %r selected (%d to %d)" % (name, got, selected, start, end))
        a.check(not a.labels(field), "%s is labelled %r" % (name, a.labels(field)))
        a.xdotool("key", "shift+Tab")
    print("sight window: each field read back whole and selected whole: %s"
          % ", ".join("%s %r" % nt for nt in typed))


def check_sheet(window, events):
    sheet = a.child_named(window, "Sight sheet", "text")
    st = a.states(sheet)
    a.check({"read-only", "multi-line"} <= st, "the sheet's states are %r" % sorted(st))
    events.clear()
    a.xdotool("key", "alt+w")
    a.wait_for(lambda: a.Atspi.Text.get_character_count(sheet) > 0, "the worked sheet")
    lines = [line.rstrip("\n") for line in a.text_lines(sheet)]
    a.check(lines[0].startswith("SIGHT  Sun, lower limb  2026-12-26  14:23:05 UT"),
            "the sheet's first line reads %r" % lines[0])
    a.check(len(lines) > 15, "the sheet has %d lines" % len(lines))
    sentence = "GHA %s, Dec %s, Ho %s" % (sight_figure(lines, "GHA"), sight_figure(lines, "Dec"),
                                          sight_figure(lines, "Ho"))

    def note():
        for child in a.children(window):
            if a.role(child) == "notification" and child.get_name():
                return child
        return None

    heard = a.wait_for(note, "the result's sentence")
    a.check(heard.get_name() == sentence, "heard %r, the sheet says %r"
            % (heard.get_name(), sentence))
    print("sheet: %d lines read line by line; heard %r" % (len(lines), sentence))


def check_use_in_tohlu(main_window, events):
    worksheet = a.child_named(main_window, "Worksheet")
    events.clear()
    a.xdotool("key", "alt+u")
    printed = events.wait("object:text-changed:insert", worksheet, "the main worksheet")
    a.check(printed[2].startswith("                          INTERCEPT"),
            "the main worksheet begins %r" % printed[2][:40])
    ho = a.child_named(main_window, "Ho degrees", "text")
    a.check(a.all_text(ho) == "27", "Ho degrees in the main window read %r" % a.all_text(ho))
    a.check(" 14 miles T " in a.all_text(worksheet), "the main worksheet's intercept")
    print("use in Tohlu: the main window's worksheet printed and heard")


def check_assistive_edit(window):
    """An assistive tool's text goes in as typed, through the field's key
    filter: a letter in a height of eye is passed over."""
    he = a.child_named(window, "Height of eye", "text")
    a.xdotool("key", "alt+e")
    a.wait_for(lambda: "focused" in a.states(he), "the focus in Height of eye")
    a.Atspi.EditableText.set_text_contents(he, "1a5")
    a.wait_for(lambda: a.all_text(he) == "15", "Height of eye set to '1a5' read as '15'")
    print("assistive edit: '1a5' set into Height of eye went in as '15'")


def main(events):
    app, main_window = a.find_window()
    a.focus_x_window()
    # The DR, in the main window's fields: near the sight's line, so that
    # no warning box stands in the way.
    a.grab_focus(a.child_named(main_window, "DR latitude degrees", "text"))
    for text in ("8", "15", None, "99", "30"):
        if text:
            a.xdotool("type", "--delay", "20", text)
        else:
            a.xdotool("key", "Down")  # S
        a.xdotool("key", "Tab")
    a.xdotool("key", "F2")
    _, window = a.find_window(title="Tohlu Sight")
    a.check(a.role(window) == "frame", "the sight window is a %r" % a.role(window))
    a.focus_x_window("Tohlu Sight")
    check_controls(window)
    type_sight(window)
    check_sheet(window, events)
    check_use_in_tohlu(main_window, events)
    a.focus_x_window("Tohlu Sight")
    check_assistive_edit(window)
    print("atspi sight check: passed")


a.run(main, listen=("object:property-change:accessible-name", "object:text-changed",
                    "object:state-changed:showing"))
