# SPDX-License-Identifier: GPL-3.0-or-later
"""What Debian's screen reader, Orca, speaks of the web page in Debian's
Chromium: the main form's sight that the method warns of (the result heard
first, then the warning), the worksheet's lines (never "clickable"), the whole sight's fields each heard by its name
and, coming back to one, its whole text, Work's sentence, and the plot's
sentence after Add to fix, the sight sheet, the student's figures with the
slip heard after the figures, and the plotting sheet with its line. Orca's speech is only logged (the accessibility
checks' silent speech server), on the session's accessibility bus.

    orca_page_check.py SITE        (inside atspi_session.sh, on an X server)
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "accessibility"))

import orca_check  # noqa: E402
from orca_check import CheckFailed, keys, stop, type_text  # noqa: E402

SERVE = os.path.join(HERE, "..", "..", "scripts", "web_serve.mjs")

# The student's figures in tab order, by the names the window gives them.
STUDENT = ("Student's GHA degrees", "Student's GHA minutes", "Student's Dec degrees",
           "Student's Dec minutes", "Student's Dec name", "Student's Ho degrees",
           "Student's Ho minutes", "Student's Hc degrees", "Student's Hc minutes",
           "Student's Zn degrees", "Student's intercept, miles", "Student's direction")


def field(orca, name, text=None, wait=40):
    """Tab to the next control, heard by its name; then type into it."""
    keys("Tab")
    said = orca.wait(re.escape(name) + r" (entry|combo box)( collapsed)?\.?( [^.]*\.)?", wait)
    if text is not None:
        type_text(text)
    return said


def check(orca, site):
    server = subprocess.Popen(["node", SERVE, site, "0"], stdout=subprocess.PIPE, text=True)
    browser = None
    profile = tempfile.mkdtemp(prefix="tohlu-chromium-")
    try:
        address = re.search(r"(http://\S+)", server.stdout.readline()).group(1)
        args = ["chromium", "--force-renderer-accessibility", "--no-first-run", "--disable-gpu",
                "--start-maximized", "--password-store=basic", "--user-data-dir=" + profile]
        if os.geteuid() == 0:
            args.append("--no-sandbox")
        # The pointer in the screen's corner, off the fields: the tooltip of
        # a field under the pointer shows after a while and Orca speaks it,
        # in the middle of the names the check listens for.
        width, height = subprocess.run(["xdotool", "getdisplaygeometry"], check=True,
                                       capture_output=True, text=True).stdout.split()
        subprocess.run(["xdotool", "mousemove", str(int(width) - 1), str(int(height) - 1)],
                       check=True)
        # Its own temporary files inside the profile, removed with it: a
        # browser ended by a signal leaves them behind.
        browser = subprocess.Popen(args + [address], stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, env=dict(os.environ, TMPDIR=profile))
        orca.wait(r"GHA degrees entry\.", 60)

        # The main form: a sight whose Hc is below the horizon. The result is
        # heard, then the warning, in one sentence.
        type_text("190")
        for name, text in (("GHA minutes", "0"), ("Declination degrees", "40"),
                           ("Declination minutes", "0"), ("Declination name", None),
                           ("Ho degrees", "10"), ("Ho minutes", "0"),
                           ("DR latitude degrees", "40"), ("DR latitude minutes", "0"),
                           ("DR latitude name", None), ("DR longitude degrees", "0"),
                           ("DR longitude minutes", "0")):
            field(orca, name, text)
        keys("alt+h")
        result = orca.wait(r"Intercept \d+ miles [TA] \((toward|away)\), Zn \d{3}\.\d degrees\. "
                           r"Warning: Hc .* is below the horizon.*", 40)
        print("orca: the result, then the warning: %r" % result[:120])

        # The worksheet read line by line: a line, never "clickable".
        keys("Tab")
        title = orca.wait(r"(?s)Worksheet region .*INTERCEPT and AZIMUTH by TOHLU METHOD.*", 40)
        keys("Down")
        line = orca.wait(r"(?s).*Enter L & D south as \(-\).*", 40)
        if "clickable" in title + line:
            raise CheckFailed("the worksheet's lines are heard as clickable: %r, %r" % (title, line))
        print("orca: the worksheet's lines heard as lines: %r" % line.strip()[:50])

        # The whole sight's form, from the worksheet's commands on.
        for _ in range(4):
            keys("Tab")
        orca.wait(r"Body combo box( collapsed)?\.?", 40)
        orca.wait(r"Sun\.?")
        for name, text in (("Date", "2026-12-26"), ("UT", "14:23:05"), ("Hs degrees", "27"),
                           ("Hs minutes", "15.9")):
            field(orca, name, text)
        field(orca, "Index error")
        keys("shift+Tab")
        said = orca.wait(r"Hs minutes entry\.? 15\.9 selected\.?", 40)
        print("orca: back in Hs minutes, its whole text heard: %r" % said)
        field(orca, "Index error", "2.0")
        field(orca, "Index error side")
        field(orca, "Height of eye", "3")
        field(orca, "Height of eye unit")
        keys("shift+Tab")
        orca.wait(r"Height of eye entry\.? 3 selected\.?", 40)
        keys("alt+w")
        sentence = orca.wait(r"GHA 35.37\.5.*Dec S 23.21\.0.*Ho 27.25\.3.*", 40)
        print("orca: Work heard as %r" % sentence)

        # The student's figures, after the sheet: an Ho with the index
        # correction's sign reversed, its slip heard whole after the figures.
        for _ in range(5):
            keys("Tab")
        orca.wait(r"(?s)Sight sheet region .*", 40)
        keys("Tab")
        orca.wait(r"(?s)(.*\s)?Student's GHA degrees entry\.?.*", 40)
        for name in STUDENT[1:5]:
            field(orca, name)
        field(orca, STUDENT[5], "27")
        field(orca, STUDENT[6], "29.3")
        keys("alt+w")
        said = orca.wait(r"GHA 35.37\.5.*Ho 27.25\.3.*\. student Ho 27.29\.3. differs by 4\.0.: the index "
                         r"correction \(2\.0. on the arc\) was applied with the wrong sign\.?", 40)
        print("orca: the student's slip heard as %r" % said[-90:])

        # Use in Tohlu: the main form's result; then the plot's UT, and Add
        # to fix heard.
        keys("alt+u")
        orca.wait(r"Intercept \d+ miles [TA] \((toward|away)\), Zn \d{3}\.\d degrees(\. Warning: .*)?\.?",
                  40)
        for _ in range(4):
            keys("Tab")
        sheet = orca.wait(r"(?s)Sight sheet region SIGHT  Sun, lower limb  2026-12-26  14:23:05 UT.*", 40)
        print("orca: the sight sheet heard as %r" % sheet[:60])
        # Through the student's figures, each heard by its name (and its
        # text, where it holds one).
        keys("Tab")
        orca.wait(r"(?s)(.*\s)?Student's GHA degrees entry\.?.*", 40)
        for name in STUDENT[1:]:
            keys("Tab")
            orca.wait(re.escape(name) + r" (entry|combo box).*", 40)
        for _ in range(4):
            keys("Tab")
        orca.wait(r"Plotting sheet image\.", 40)
        orca.wait(r"Line of position, Sun: from DR .*", 20)
        print("orca: the plotting sheet heard with its line")
        keys("Tab")
        field(orca, "Plot UT", "14:00")
        keys("Return")
        orca.wait(r"Line of position added at 14:00 UT; a fix needs a second line\.", 40)
        print("orca: Add to fix heard")
    finally:
        stop(browser)
        stop(server)
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    orca_check.main(check)
