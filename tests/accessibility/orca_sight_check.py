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
        # name, then how to write it.
        o.keys("Tab")
        orca.wait(r"Date text\.")
        for text, next_control, how in (
                ("2026-12-26", "UT text", "Write it as 14:23:05 or 14:23, from 00:00:00 to 23:59:59"),
                ("14:23:05", "Hs degrees text", "Range 0 to 90"),
                ("27", "Hs minutes text", "Range 0 to 59.9"),
                ("15.9", "Index error text", "Range 0 to 59.9, on or off the arc")):
            o.type_text(text)
            o.keys("Tab")
            orca.wait(re.escape(next_control) + r"\.")
            orca.wait(re.escape(how) + r"\.")
        o.type_text("2.0")
        o.keys("Tab")
        orca.wait(r"Index error side combo box\.")
        o.keys("Tab")
        orca.wait(r"Height of eye text\.")
        o.type_text("3")
        o.keys("Tab")
        orca.wait(r"Height of eye unit combo box\.")

        # Back with Shift+Tab: each field heard whole, all of it selected.
        for name, text in (("Height of eye", "3"), ("Index error", "2.0"),
                           ("Hs minutes", "15.9"), ("Hs degrees", "27"),
                           ("UT", "14:23:05"), ("Date", "2026-12-26")):
            o.keys("shift+Tab")
            if name == "Index error":
                orca.wait(r"Index error side combo box\.")
                o.keys("shift+Tab")
            orca.wait(re.escape(name) + r" text\.")
            orca.wait(re.escape(text) + r" selected\.?")
        print("orca: Shift+Tab back heard each field whole and selected")
        for _ in range(7):
            o.keys("Tab")
        orca.wait(r"Height of eye text\.")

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

        # An entry out of range: the box, then the field again, held there
        # by its leave rule, heard whole and reminded of its range.
        for key, name, typed, described in (
                ("alt+h", "Hs degrees", "95", "Range 0 to 90"),
                ("alt+r", "Pressure", "1101", "Range 800 to 1100 hPa; empty is 1010 hPa")):
            o.keys(key)
            orca.wait(re.escape(name) + r" text\.")
            o.type_text(typed)
            orca.wait(r"Out of Range\.")
            orca.wait(r"OK push button\.")
            o.keys("Return")
            orca.wait(re.escape(name) + r" text\.")
            orca.wait(re.escape(typed) + r"\.?")
            orca.wait(r"Out of Range\. " + re.escape(described) + r"\.")
            o.keys("Tab")
            o.keys("shift+Tab")
            o.keys("BackSpace", "BackSpace", "BackSpace", "BackSpace")
            print("orca: %s %s heard as out of range, whole, the focus held in the field"
                  % (name, typed))

        # A student's Ho, in the group after the sheet (Shift+Tab from Body
        # goes back through it), and the slip heard after Work's figures.
        o.keys("alt+h")
        orca.wait(r"Hs degrees text\.")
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
