# SPDX-License-Identifier: GPL-3.0-or-later
"""The window through the accessibility bus, as a screen reader meets it: the
frame and its title, a list by its label and its item, a change of item
heard, a sight typed on the keyboard and reduced with Alt+H, the printed
worksheet heard and read line by line, and its erasure heard."""

import atspi_support as a

# The first worked sight, as typed into the fields in tab order (the lists
# keep N, N and W).
SIGHT = ["350", "41.7", "3", "29.8", None, "18", "25.3", "8", "15", None, "62", "30"]
FIELDS = ["GHA degrees", "GHA minutes", "Declination degrees", "Declination minutes", None,
          "Ho degrees", "Ho minutes", "DR latitude degrees", "DR latitude minutes", None,
          "DR longitude degrees", "DR longitude minutes"]


def check_list(window, events):
    dec = a.list_labelled(window, "Declination name")
    # Qt names a list by its item and relates its label; a screen reader
    # says the label, the role and the item.
    a.check(dec.get_name() == "N ", "the list's item is %r, not 'N '" % dec.get_name())
    print("list: %s %r labelled by %r" % (a.role(dec), dec.get_name(), a.labels(dec)))
    items = [i.get_name() for c in a.children(dec) for i in a.children(c)]
    a.check(items == ["N ", "S "], "the list's items are %r" % items)
    for label in ("DR latitude name", "DR longitude name"):
        a.list_labelled(window, label)

    # Into the list as the keyboard goes: Tab from the field before it.
    a.grab_focus(a.child_named(window, "Declination minutes", "text"))
    a.xdotool("key", "Tab")
    a.wait_for(lambda: "focused" in a.states(dec), "the focus in the list")
    for key, item in (("Down", "S "), ("Up", "N ")):
        events.clear()
        a.xdotool("key", key)
        events.wait("object:property-change:accessible-name", dec, "the list's change to " + item)
        events.wait("object:selection-changed", dec, "the list's selection change")
        a.check(dec.get_name() == item, "after %s the list says %r" % (key, dec.get_name()))
    print("list: Down and Up heard as the item changed to 'S ' and back")


def type_sight(window):
    first = a.child_named(window, FIELDS[0], "text")
    a.grab_focus(first)
    for text in SIGHT:
        if text:
            a.xdotool("type", "--delay", "20", text)
        a.xdotool("key", "Tab")
    for name, text in zip(FIELDS, SIGHT):
        if name:
            field = a.child_named(window, name, "text")
            a.wait_for(lambda: a.all_text(field) == text, "%r to read %r" % (name, text))


def check_worksheet(window, events):
    sheet = a.child_named(window, "Worksheet")
    a.check(a.role(sheet) == "text", "the worksheet is a %r" % a.role(sheet))
    st = a.states(sheet)
    a.check({"read-only", "multi-line"} <= st and "editable" not in st,
            "the worksheet's states are %r" % sorted(st))
    a.check("EditableText" not in sheet.get_interfaces(), "the worksheet offers editing")
    a.check(a.Atspi.Text.get_character_count(sheet) == 0, "a worksheet before any sight")

    events.clear()
    a.xdotool("key", "alt+h")
    printed = events.wait("object:text-changed:insert", sheet, "the printed worksheet")
    lines = a.text_lines(sheet)
    text = a.all_text(sheet)
    a.check(printed[2] == text and printed[3] == 0 and printed[4] == len(text),
            "the announcement carries %r at %d+%d" % (printed[2][:40], printed[3], printed[4]))
    a.check(len(events.of("object:text-changed", sheet)) == 1,
            "one worksheet made %d text events" % len(events.of("object:text-changed", sheet)))
    a.check(len(lines) == 15, "the worksheet has %d lines" % len(lines))
    a.check("".join(lines) == text, "the lines do not make up the text")
    t_line = lines[4].rstrip("\n")
    a.check(t_line.startswith("t*    71\u00b048'E  A   46365"), "line 5 reads %r" % t_line)
    last = "Zn 089.1\u00b0 <------ Z N 89\u00b003' E <------- A=  30827"
    a.check(lines[-1].rstrip("\n").endswith(last), "the last line reads %r" % lines[-1])
    # Characters as a screen reader reads them under the review cursor. (Qt
    # 6.4's GetCharacterAtOffset answers the first UTF-8 byte of a sign, so
    # it is asked only of a digit.)
    degree = text.index("\u00b0")
    for offset, char in ((degree - 1, "1"), (degree, "\u00b0"), (degree + 1, "4")):
        at = a.Atspi.Text.get_text_at_offset(sheet, offset, a.Atspi.TextBoundaryType.CHAR)
        a.check((at.content, at.start_offset, at.end_offset) == (char, offset, offset + 1),
                "the character at %d reads %r" % (offset, at.content))
    a.check(a.Atspi.Text.get_character_at_offset(sheet, degree - 1) == ord("1"),
            "the character code at %d" % (degree - 1))
    # Every kind of piece at the very end of the text answers (the call has
    # a time limit) with a piece that lies within it.
    for kind in ("CHAR", "WORD_START", "WORD_END", "SENTENCE_START", "LINE_START"):
        boundary = getattr(a.Atspi.TextBoundaryType, kind)
        at = a.Atspi.Text.get_text_at_offset(sheet, len(text), boundary)
        a.check(0 <= at.start_offset <= at.end_offset <= len(text)
                and at.content == text[at.start_offset:at.end_offset],
                "%s at the end of the worksheet reads %r at %d-%d"
                % (kind, at.content, at.start_offset, at.end_offset))
    print("worksheet: %s, %s, %d characters in %d lines, announced by one text insertion"
          % (a.role(sheet), sorted(st), len(text), len(lines)))

    events.clear()
    a.xdotool("key", "alt+a")
    erased = events.wait("object:text-changed:delete", sheet, "the erased worksheet")
    a.check(erased[3] == 0 and erased[4] == len(text), "the erasure covers %d+%d" % erased[3:5])
    a.check(a.Atspi.Text.get_character_count(sheet) == 0, "text left after Clear All")
    print("worksheet: Clear All heard as the removal of all %d characters" % len(text))


def main(events):
    app, window = a.find_window()
    a.check(a.role(window) == "frame", "the window is a %r" % a.role(window))
    print("window: %s %r of application %r" % (a.role(window), window.get_name(), app.get_name()))
    a.focus_x_window()
    check_list(window, events)
    type_sight(window)
    check_worksheet(window, events)
    print("atspi window check: passed")


# The events a screen reader listens for. Qt tells a list's change of item
# only to listeners of value changes, as screen readers are.
a.run(main, listen=("object:property-change:accessible-name",
                    "object:property-change:accessible-value", "object:selection-changed",
                    "object:text-changed"))
