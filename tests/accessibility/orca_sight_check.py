# SPDX-License-Identifier: GPL-3.0-or-later
"""What Orca speaks in the sight window: opened by F2, each field heard by
its name as Tab reaches it, the result of Work in one sentence, the sheet
read line by line, an entry out of range, and a student's figure that
differs heard with the slip that explains it. Orca, the window manager and
the log of its speech as orca_check.py has them.

    orca_sight_check.py PROGRAM   (inside atspi_session.sh, on an X server)
"""

import re
import subprocess

import orca_check as o


def check(orca, program):
    window = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        orca.wait(r"GHA degrees text\.", 30)
        o.keys("F2")
        orca.wait(r".*Body combo box.*")
        orca.wait(r"Sun\.?")
        print("orca: F2 heard as the sight window, the focus in 'Body combo box', 'Sun'")

        # The sight by the keyboard in tab order; each field heard by its
        # caption (or its name where it has none), then how to write it.
        o.keys("Tab")
        orca.wait(r"Date text\.")
        for text, next_control, how in (
                ("2026-12-26", "UT text", "Write it as 14:23:05, from 00:00:00 to 23:59:59"),
                ("14:23:05", "Hs text", "Range 0 to 90"),
                ("27", "Hs minutes text", "Range 0 to 59.9"),
                ("15.9", "IE text", "Range 0 to 59.9, on or off the arc")):
            o.type_text(text)
            o.keys("Tab")
            orca.wait(re.escape(next_control) + r"\.")
            orca.wait(re.escape(how) + r"\.")
        o.type_text("2.0")
        o.keys("Tab")
        orca.wait(r"Index error on or off the arc combo box\.")
        o.keys("Tab")
        orca.wait(r"HE text\.")
        o.type_text("3")

        # Work, and its result in one sentence.
        o.keys("alt+w")
        orca.wait(r"Work push button\.")
        result = orca.wait(r"notification GHA 35.37\.5'?, Dec S 23.21\.0'?, Ho 27.25\.3'?\.?")
        print("orca: Alt+W heard as %r" % result)

        # The sheet, a stop of the Tab key after the commands, read by line.
        o.keys("Tab", "Tab", "Tab", "Tab", "Tab")
        orca.wait(r".*Sight sheet.*")
        orca.wait(r"SIGHT  ?Sun, lower limb .*14:23:05 UT.*")
        o.keys("Down", "Down")
        line = orca.wait(r"ALMANAC.*table.*exact.*difference.*")
        print("orca: the sheet read line by line (%r)" % line)

        # An entry out of range: the box, then the field again.
        o.keys("alt+h")
        orca.wait(r"Hs text\.")
        o.type_text("95")
        orca.wait(r"Out of Range\.")
        orca.wait(r"OK push button\.")
        o.keys("Return")
        orca.wait(r"Hs text\.")
        print("orca: Hs 95 heard as out of range, the focus back in the field")

        # A student's Ho, in the group after the sheet (Shift+Tab from Body
        # goes back through it), and the slip heard after Work's figures.
        o.keys("ctrl+a")
        o.type_text("27")
        o.keys("alt+b")
        orca.wait(r".*Body combo box.*")
        o.keys(*["shift+Tab"] * 7)
        orca.wait(r".*Student's Ho degrees text\.")
        o.type_text("27")
        o.keys("Tab")
        orca.wait(r".*Student's Ho minutes text\.")
        o.type_text("29.3")
        o.keys("alt+w")
        result = orca.wait(r"notification GHA .*Ho 27.25\.3'?\. student Ho 27.29\.3'? differs by "
                           r"4\.0'?: the index correction \(2\.0'? on the arc\) was applied with the "
                           r"wrong sign\.?")
        print("orca: the student's Ho heard with its slip (%r)" % result)
    finally:
        o.stop(window)


o.main(check)
