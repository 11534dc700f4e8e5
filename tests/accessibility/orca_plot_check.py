# SPDX-License-Identifier: GPL-3.0-or-later
"""What Orca speaks in the plot window: a sight worked in the main window,
F3, then the plot's fields heard by their names as Tab reaches them, and
whole, selected, as Shift+Tab comes back; Add to fix and its result; a
course out of range. Orca,
the window manager and the log of its speech as orca_check.py has them.

    orca_plot_check.py PROGRAM   (inside atspi_session.sh, on an X server)
"""

import re
import subprocess

import orca_check as o


def check(orca, program):
    window = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        orca.wait(r"GHA degrees text\.", 30)
        # The first worked sight, in tab order; the lists keep N, N and W.
        for text in ("350", "41.7", "3", "29.8", None, "18", "25.3", "8", "15", None, "62"):
            if text:
                o.type_text(text)
            o.keys("Tab")
        orca.wait(r"DR longitude minutes text\.")
        o.type_text("30")
        o.keys("alt+h")
        orca.wait(r"notification Intercept 5 miles A \(away\), Zn 089\.1 degrees\.")

        o.keys("F3")
        orca.wait(r".*Plot UT text.*")
        for text, next_control in (("14:32", "Course"), ("090", "Speed")):
            o.type_text(text)
            o.keys("Tab")
            orca.wait(re.escape(next_control) + r" text\.")
        o.type_text("12")
        o.keys("Tab")
        orca.wait(r"Add to fix push button\.")
        for name, text in (("Speed", "12"), ("Course", "090"), ("Plot UT", "14:32")):
            o.keys("shift+Tab")
            orca.wait(re.escape(name) + r" text\.")
            orca.wait(re.escape(text) + r" selected\.?")
        print("orca: the plot's fields heard by name, and whole and selected coming back")

        o.keys("alt+a")
        said = orca.wait(r"notification Line of position added at 14:32 UT.*")
        print("orca: Alt+A heard as %r" % said)

        # A course out of range: the box, then the field, whole, held there
        # and reminded of its range.
        o.keys("alt+o")
        orca.wait(r"Course text\.")
        o.type_text("400")
        orca.wait(r"Out of Range\.")
        orca.wait(r"OK push button\.")
        o.keys("Return")
        orca.wait(r"Course text\.")
        orca.wait(r"400\.?")
        orca.wait(r"Out of Range\. Range 000 to 359 degrees true, for a running fix\.")
        print("orca: Course 400 heard as out of range, whole, the focus held in the field")
    finally:
        o.stop(window)


o.main(check)
