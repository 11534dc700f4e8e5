# SPDX-License-Identifier: GPL-3.0-or-later
"""Edits that come through the accessibility bus get what the keyboard gets:
AT-SPI's SetTextContents into a field that does not have the focus, or into
Dec minutes locked by Dec degrees 90, leaves the text as it was, and the call
answers at once (no message box holds it). And a field asked for the word
or sentence at the very end of what was typed answers it (the call has a
time limit: a window that loops fails the check)."""

import atspi_support as a


def set_contents(field, text):
    # What the program answers is not trusted: the text is read back.
    a.Atspi.EditableText.set_text_contents(field, text)
    a.pump(0.3)


def main(_events):
    _, window = a.find_window()
    a.focus_x_window()
    gha = a.child_named(window, "GHA degrees", "text")
    ho = a.child_named(window, "Ho degrees", "text")
    dec = a.child_named(window, "Declination degrees", "text")
    dec_min = a.child_named(window, "Declination minutes", "text")

    # Into a field without the focus, and out of its range at that.
    a.grab_focus(gha)
    set_contents(ho, "99")
    a.check(a.all_text(ho) == "", "Ho degrees without the focus took %r" % a.all_text(ho))
    a.check("focused" in a.states(gha), "the focus left GHA degrees")
    print("field edit: SetTextContents on unfocused Ho degrees left it empty")

    # Into the minutes locked by their degrees.
    a.grab_focus(dec)
    a.xdotool("type", "90")
    a.wait_for(lambda: "enabled" not in a.states(dec_min), "Dec minutes locked by Dec degrees 90")
    set_contents(dec_min, "45")
    a.check(a.all_text(dec_min) == "", "locked Dec minutes took %r" % a.all_text(dec_min))
    a.check(a.all_text(dec) == "90", "Dec degrees reads %r" % a.all_text(dec))
    print("field edit: SetTextContents on locked Dec minutes left it empty")

    # What a screen reader asks on Ctrl+Left after typing 35: the word at
    # the end of the text.
    a.grab_focus(gha)
    a.xdotool("type", "35")
    a.wait_for(lambda: a.all_text(gha) == "35", "GHA degrees to read '35'")
    for kind in ("WORD_START", "WORD_END", "SENTENCE_START", "LINE_START"):
        at = a.Atspi.Text.get_text_at_offset(gha, 2, getattr(a.Atspi.TextBoundaryType, kind))
        a.check((at.content, at.start_offset, at.end_offset) == ("35", 0, 2),
                "%s at the end of '35' reads %r at %d-%d"
                % (kind, at.content, at.start_offset, at.end_offset))
    print("field edit: the word, sentence and line at the end of '35' read '35'")
    print("atspi field edit check: passed")


a.run(main)
