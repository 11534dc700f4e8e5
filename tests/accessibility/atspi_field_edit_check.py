# SPDX-License-Identifier: GPL-3.0-or-later
"""Edits that come through the accessibility bus get what the keyboard gets:
AT-SPI's SetTextContents into a field that does not have the focus, or into
Dec minutes locked by Dec degrees 90, leaves the text as it was, and the call
answers at once (no message box holds it)."""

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
    print("atspi field edit check: passed")


a.run(main)
