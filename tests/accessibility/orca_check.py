# SPDX-License-Identifier: GPL-3.0-or-later
"""What Debian's screen reader, Orca, speaks to a blind navigator: Orca runs
with a window manager (openbox) on the session's accessibility bus, its speech
logged in its debug file and never voiced (silent_speech.py). The first worked
sight is typed on the keyboard, a list is turned, Alt+H pressed, the worksheet
read with F6, the guide read with F1, and an entry out of range made; each time the check waits, with
a limit, for what Orca must have said.

    orca_check.py PROGRAM        (inside atspi_session.sh, on an X server)
"""

import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\w+)?\s*[\[{]", re.DOTALL)


class CheckFailed(Exception):
    pass


# Orca, when it starts, looks for another process named orca of the same
# user anywhere on the machine, and refuses to start beside it (or, with
# --replace, ends it). The check's Orca runs in a process namespace of its
# own, with a /proc of its own, where no other Orca is seen and none can be
# ended: a user's screen reader, or another check's Orca, is left alone. As
# root the /proc is mounted by hand, kept from the host's mounts (a chroot's
# root is no mount point, so unshare's --mount-proc fails there); another
# user needs a user namespace of the same user.
APART = {
    True: ["unshare", "--pid", "--kill-child", "--mount", "--propagation", "unchanged", "--",
           "sh", "-c", 'mount --make-rprivate /proc && mount -t proc proc /proc && exec "$0" "$@"'],
    False: ["unshare", "--map-current-user", "--pid", "--kill-child", "--mount-proc", "--"],
}


class Skip(Exception):
    pass


def apart():
    """The command that runs the rest of its words apart; Skip where this
    machine cannot, or where another Orca would still be seen."""
    prefix = APART[os.geteuid() == 0]
    if not shutil.which("unshare"):
        raise Skip("no unshare to run Orca apart from another Orca")
    try:
        # pgrep counts the processes named orca that it sees there
        probe = subprocess.run(prefix + ["pgrep", "-c", "-x", "orca"], capture_output=True,
                               text=True, timeout=30)
    except subprocess.TimeoutExpired:
        raise Skip("unshare did not answer in 30 s")
    seen = probe.stdout.strip()
    if seen == "0":
        return prefix
    if seen.isdigit():
        raise Skip("in a namespace of its own Orca would still see %s other Orca" % seen)
    raise Skip("Orca cannot be run apart from another Orca here, and would end it: %s"
               % (probe.stderr.strip() or "unshare exited %d" % probe.returncode))


class Apart(subprocess.Popen):
    """A command run apart, in a process group of its own: a signal goes to
    the whole group, as unshare ignores SIGTERM while it waits for Orca."""

    def __init__(self, args, **kwargs):
        super().__init__(args, start_new_session=True, **kwargs)

    def send_signal(self, sig):
        if self.poll() is None:
            try:
                os.killpg(self.pid, sig)
            except ProcessLookupError:
                pass


class Orca:
    """Orca started apart (above), with a folder of its own for its settings,
    its runtime files and its log; what it spoke, read from its log."""

    def __init__(self, folder, prefix):
        self.log = os.path.join(folder, "orca-debug.out")
        prefs = os.path.join(folder, "prefs")
        os.makedirs(prefs)
        with open(os.path.join(prefs, "user-settings.conf"), "w") as settings:
            json.dump({"general": {"enableSpeech": True, "speechServerFactory": "silent_speech",
                                   "speechServerInfo": None, "enableBraille": False,
                                   "enableKeyEcho": True},
                       "profiles": {"default": {"profile": ["Default", "default"]}},
                       "pronunciations": {}, "keybindings": {}}, settings)
        runtime = os.path.join(folder, "runtime")
        os.mkdir(runtime, 0o700)
        env = dict(os.environ, PYTHONPATH=HERE, GSETTINGS_BACKEND="memory",
                   XDG_RUNTIME_DIR=runtime)
        self.output = os.path.join(folder, "orca-output.txt")
        with open(self.output, "w") as output:
            self.process = Apart(
                prefix + ["orca", "-u", prefs, "--debug-file", self.log], env=env,
                stdout=output, stderr=subprocess.STDOUT)
        self.heard = 0  # utterances already matched

    def killed(self):
        """Why Orca ended, where it was killed: unshare says so as it ends
        with the status of a child killed by SIGKILL."""
        try:
            with open(self.output, encoding="utf-8", errors="replace") as output:
                if "sigprocmask unblock failed" in output.read():
                    return (", killed by a signal from outside the check: an Orca started"
                            " with --replace elsewhere ends every Orca of the same user")
        except FileNotFoundError:
            pass
        return ""

    def spoken(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as log:
                return SPOKEN.findall(log.read())
        except FileNotFoundError:
            return []

    def wait(self, what, seconds=20.0):
        """Waits for an utterance, after those matched before, that matches
        the pattern what (a regular expression, matched whole)."""
        pattern = re.compile(what)
        end = time.monotonic() + seconds
        while True:
            said = self.spoken()
            for index in range(self.heard, len(said)):
                if pattern.fullmatch(said[index].strip()):
                    self.heard = index + 1
                    return said[index]
            if self.process.poll() is not None:
                raise CheckFailed("Orca ended (status %s)%s" % (self.process.returncode,
                                                             self.killed()))
            if time.monotonic() > end:
                raise CheckFailed("Orca did not say %r; it said, since the last step: %r"
                                  % (what, said[self.heard:]))
            time.sleep(0.1)


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=30)


def keys(*names):
    xdotool("key", "--delay", "100", *names)


def type_text(text):
    xdotool("type", "--delay", "100", text)


def stop(process):
    if process and process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def wait_for_window_manager(seconds=20.0):
    """Until openbox has taken the screen: it names itself on the root."""
    end = time.monotonic() + seconds
    while True:
        probe = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                               capture_output=True, text=True, timeout=10)
        if "window id" in probe.stdout:
            return
        if time.monotonic() > end:
            raise CheckFailed("the window manager did not start")
        time.sleep(0.1)


def start_orca(folder, prefix):
    """Orca, once it has said that it is on. A start that ends Orca before
    that (seen now and then: a trap in its first half second) is told and
    tried once more; the check proper is never retried."""
    for attempt in (1, 2):
        orca = Orca(os.path.join(folder, "start%d" % attempt), prefix)
        try:
            orca.wait(r"Screen reader on\.", 30)
            return orca
        except CheckFailed as error:
            ended = orca.process.poll() is not None
            stop(orca.process)
            with open(orca.output, encoding="utf-8", errors="replace") as output:
                said = output.read()[-2000:]
            if attempt == 2 or not ended:
                raise CheckFailed("%s; its output: %s" % (error, said))
            print("orca: the first start ended (%s), started again; its output: %s"
                  % (error, said))
    return None


def check(orca, program):
    window = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        orca.wait(r"GHA degrees text\.", 30)

        # The first worked sight, by the keyboard in tab order; the
        # declination's list turned to S and back on the way.
        for text, next_control in (("350", "GHA minutes text"),
                                   ("41.7", "Declination degrees text"),
                                   ("3", "Declination minutes text"),
                                   ("29.8", "Declination name combo box")):
            type_text(text)
            keys("Tab")
            orca.wait(re.escape(next_control) + r"\.")
        print("orca: 'Declination name combo box' and its item %r on focus"
              % orca.wait(r"N"))
        keys("Down")
        orca.wait(r"S")
        keys("Up")
        orca.wait(r"N")
        print("orca: the list's change heard as 'S', and back as 'N'")
        keys("Tab")
        orca.wait(r"Ho degrees text\.")
        for text, next_control in (("18", "Ho minutes text"),
                                   ("25.3", "DR latitude degrees text"),
                                   ("8", "DR latitude minutes text"),
                                   ("15", "DR latitude name combo box")):
            type_text(text)
            keys("Tab")
            orca.wait(re.escape(next_control) + r"\.")
        orca.wait(r"N")
        keys("Tab")
        orca.wait(r"DR longitude degrees text\.")
        type_text("62")
        keys("Tab")
        orca.wait(r"DR longitude minutes text\.")
        type_text("30")

        # The press, and its result in one sentence.
        keys("alt+h")
        orca.wait(r"Tohlu push button\.")
        result = orca.wait(r"notification Intercept 5 miles A \(away\), Zn 089\.1 degrees\.")
        print("orca: Alt+H heard as %r" % result)

        # Flat review (the keypad's 8 for the line, 9 for the next) goes down
        # the window's rows into the worksheet's lines.
        keys("KP_8")
        row = r"(?s)(?!num lock)..+"  # a row read, not a key's echo
        orca.wait(row)
        for _ in range(8):
            keys("KP_9")
            title = orca.wait(row)
            if "INTERCEPT and AZIMUTH by TOHLU METHOD" in title:
                break
        else:
            raise CheckFailed("flat review never reached the worksheet's title")
        keys("KP_9")
        orca.wait(r"Enter L & D south as \(-\).*entry values")
        print("orca: flat review reads the worksheet's lines (%r)" % title.strip())

        # The worksheet read line by line, then the focus back on Tohlu.
        keys("F6")
        orca.wait(r".*INTERCEPT and AZIMUTH by TOHLU METHOD.*")
        keys("Down")
        line = orca.wait(r"Enter L & D south as \(-\).*entry values")
        keys("Escape")
        orca.wait(r"Tohlu push button\.")
        print("orca: F6 and Down read the worksheet's lines (%r), Escape went back" % line)

        # F1: the guide, named, read a line at a time with Down, each line
        # once, with none of the document's markers; Escape closes it.
        keys("F1")
        orca.wait(r"Tohlu guide read only text\.")
        orca.wait(r"Tohlu guide\.?")
        paragraph = ("Tohlu checks a sight you have reduced on paper by the Tohlu method. "
                     "Type the sight, press Tohlu, and compare every line of the worksheet it "
                     "prints with your own: each figure should match to the last digit.")
        read = []
        while " ".join(read) != paragraph:
            if len(read) == 4 or not paragraph.startswith(" ".join(read)):
                raise CheckFailed("Down read the guide's first paragraph as %r" % read)
            keys("Down")
            read.append(orca.wait(r"(?s)(?!Down).+").strip())
        keys("Down")
        heading = orca.wait(r"(?s)(?!Down).+").strip()
        if heading != "Entering a sight":
            raise CheckFailed("after the first paragraph Down read %r" % heading)
        said = orca.spoken()
        if any("\ufdd0" in s or "\ufdd1" in s for s in said):
            raise CheckFailed("Orca spoke the document's markers")
        keys("Escape")
        orca.wait(r"Tohlu push button\.")
        print("orca: F1's guide read line by line with Down (%d lines, then %r), Escape back"
              % (len(read), heading))

        # An entry out of range: the box, then the field's whole text.
        # Clear All runs at once and puts the focus in GHA degrees, which is
        # heard.
        keys("alt+a")
        orca.wait(r"GHA degrees text\.")
        print("orca: Alt+A heard as the emptied GHA degrees")
        type_text("720")
        orca.wait(r"Out of Range\.")
        orca.wait(r"OK push button\.")
        keys("Return")
        orca.wait(r"GHA degrees text\.")
        orca.wait(r"720\.?")
        orca.wait(r"Out of Range\. Range 0 to 719\.")
        print("orca: after the box, the field is heard as '720', out of range")
    finally:
        stop(window)


def main(run_check=None):
    run_check = run_check or check
    if len(sys.argv) != 2:
        sys.exit("usage: %s PROGRAM" % os.path.basename(sys.argv[0]))
    for tool in ("orca", "openbox", "xdotool"):
        if not shutil.which(tool):
            sys.exit("FAILED: %s is missing (scripts/packages.txt)" % tool)
    folder = tempfile.mkdtemp(prefix="tohlu-orca-")
    for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
        os.environ[name] = os.path.join(folder, name.lower())
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("FAILED: the check ran out of time"))
    # Another user's screen reader, as far as Orca can tell: a process named
    # orca, outside the check's namespace, that must outlive the check.
    os.symlink(shutil.which("sleep"), os.path.join(folder, "orca"))
    other = subprocess.Popen([os.path.join(folder, "orca"), "300"])
    try:
        prefix = apart()
    except Skip as why:
        stop(other)
        shutil.rmtree(folder, ignore_errors=True)
        print("SKIP:", why)
        sys.exit(77)
    manager = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    orca = None
    failure = None
    try:
        wait_for_window_manager()
        orca = start_orca(folder, prefix)
        run_check(orca, sys.argv[1])
    except (CheckFailed, subprocess.SubprocessError) as error:
        failure = str(error)
    finally:
        if orca:
            stop(orca.process)
        stop(manager)
        if other.poll() is not None and not failure:
            failure = ("the other process named orca ended (status %s): the check's Orca ended"
                       " it, or an Orca started elsewhere with --replace did"
                       % other.returncode)
        stop(other)
    if failure:
        print("FAILED:", failure, file=sys.stderr)
        if orca and os.path.exists(orca.output):
            with open(orca.output, encoding="utf-8", errors="replace") as output:
                print("--- Orca's output:", output.read()[-3000:], file=sys.stderr)
        if orca and os.path.exists(orca.log):
            print("--- Orca's log ends:", file=sys.stderr)
            with open(orca.log, encoding="utf-8", errors="replace") as log:
                print("".join(log.readlines()[-60:]), file=sys.stderr)
        if os.environ.get("TOHLU_ORCA_KEEP"):
            print("--- Orca's folder kept:", folder, file=sys.stderr)
        else:
            shutil.rmtree(folder, ignore_errors=True)
        sys.exit(1)
    shutil.rmtree(folder, ignore_errors=True)
    print("orca check: passed")


if __name__ == "__main__":
    main()
