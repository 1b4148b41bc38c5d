#!/usr/bin/python3
"""The installed tree: `cmake --install` of the build tree into a temporary
prefix holds both programs, the two texts and both manual pages, the pages
render cleanly, and the installed door starts.

Env: VELLGAME (<build>/door/vellgame, which gives the build tree), VELL_DATA
(the shipped texts)."""

import os
import pathlib
import shlex
import shutil
import subprocess
import tempfile
import time
import unittest

VELLGAME = pathlib.Path(os.environ["VELLGAME"])
BUILD = VELLGAME.parent.parent
DATA = pathlib.Path(os.environ.get("VELL_DATA", pathlib.Path(__file__).resolve().parents[2] / "data"))

PROGRAMS = ["bin/vellgame", "bin/vellsetup", "bin/vellgame-door"]
TEXTS = ["VNstruct.txt", "VRules.txt"]
PAGES = {"vellgame": "share/man/man6/vellgame.6", "vellsetup": "share/man/man8/vellsetup.8",
         "vellgame-door": "share/man/man6/vellgame-door.6"}

# What a sysop looks up in the door's page: every switch, every drop file and
# BBS type word the door reads, every run-time error number.
DOOR_PAGE_TERMS = (
    ["/L", "/M", "/S", "/N", "/P", "/D", "/H", "/I", "/R", "/T", "/U", "/?"]
    + ["DOOR.SYS", "DORINFO", "CHAIN.TXT", "DOOR32.SYS", "SFDOORS.DAT", "PCBOARD.SYS",
       "CALLINFO.BBS", "JUMPER.DAT", "INFO.BBS"]
    + ["SPITFIRE", "DOORSYS", "PCB12", "PCB14", "RBBS", "QUICK", "WWIV", "WILDCAT",
       "PHOENIX", "2AM", "DOOR32", "LOCAL", "SYSOP"]
    + ["Vellgame.ctl", "Vellgame.gam", "Vellgame.sco", "VNstruct.txt", "VRules.txt",
       "vellgame /M", "Runtime error"]
)
DOOR_PAGE_ERRORS = ["2", "3", "4", "5", "100", "101", "106"]
SETUP_PAGE_ITEMS = list("123456789ABCDEFGQX")
SETUP_PAGE_TERMS = ["Vellgame.ctl", "Vellgame.sco", "Vellgame.gam", "DRAVENHOLT", "controlfile"]

# The sixteen lines of a new control file.
CONTROL_LINES = [b"SYSOPFIRST SysopFirstName", b"SYSOPLAST SysopLastName", b"BBSNAME BBSNameHere", b";MONO",
                 b"BBSTYPE SPITFIRE", b";ComPort", b";INTERNAL", b"MAXTIME 60", b"QUIET", b"STATUS ON",
                 b"STATFORE 14", b"STATBACK 1", b";COLOR1", b";43LINE", b"MAXDAYS 30", b"MAXGAMES 0"]


def waiting_game(last_played):
    """A game file of a game that waits for its second player."""
    lines = ["False", last_played, "", "ALICE", "", "1", "False", "0", "0", "0", "0"]
    return "".join(line + "\r\n" for line in lines).encode()


# A tag of a list in a rendered page: the key at the page's indent, then the text.
TAG = r"(?m)^ {{7}}{} +\S"


def cmake_command():
    """The cmake that configured the build tree, else the one on PATH."""
    cache = BUILD / "CMakeCache.txt"
    if cache.is_file():
        for line in cache.read_text(errors="replace").splitlines():
            if line.startswith("CMAKE_COMMAND:"):
                return line.split("=", 1)[1]
    return shutil.which("cmake") or "cmake"


def render(page, *extra):
    """man's output and error output for a page, as a sysop's terminal of 80
    columns shows it."""
    env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8", MANPAGER="cat", PAGER="cat")
    env.pop("MANOPT", None)
    result = subprocess.run(["man", "--warnings", *extra, page], env=env, capture_output=True,
                            timeout=60, stdin=subprocess.DEVNULL)
    return result.returncode, result.stdout.decode("utf-8", "replace"), result.stderr.decode("utf-8", "replace")


SCRATCH = None
PREFIX = None


def setUpModule():
    global SCRATCH, PREFIX
    SCRATCH = tempfile.TemporaryDirectory(prefix="vell-install-")
    PREFIX = pathlib.Path(SCRATCH.name) / "usr"
    install = subprocess.run([cmake_command(), "--install", str(BUILD), "--prefix", str(PREFIX)],
                             capture_output=True, text=True, timeout=120)
    if install.returncode != 0:
        raise AssertionError(f"cmake --install failed:\n{install.stdout}\n{install.stderr}")


def tearDownModule():
    SCRATCH.cleanup()


class InstalledTree(unittest.TestCase):
    def setUp(self):
        self.prefix = PREFIX

    def test_programs_are_installed_executable(self):
        for name in PROGRAMS:
            with self.subTest(name):
                path = self.prefix / name
                self.assertTrue(path.is_file(), f"{name} missing")
                self.assertTrue(os.access(path, os.X_OK), f"{name} not executable")

    def test_texts_are_installed_as_shipped(self):
        for name in TEXTS:
            with self.subTest(name):
                path = self.prefix / "share/vellgame" / name
                self.assertTrue(path.is_file(), f"share/vellgame/{name} missing")
                self.assertEqual(path.read_bytes(), (DATA / name).read_bytes())

    def test_pages_are_installed(self):
        for name, page in PAGES.items():
            with self.subTest(name):
                self.assertTrue((self.prefix / page).is_file(), f"{page} missing")

    def test_installed_door_starts(self):
        # "?" shows the switches and ends with exit code 0 before any file is read.
        with tempfile.TemporaryDirectory() as empty:
            result = subprocess.run([str(self.prefix / "bin/vellgame"), "?"], cwd=empty, capture_output=True,
                                    timeout=30, stdin=subprocess.DEVNULL)
        self.assertEqual(result.returncode, 0, result.stderr.decode("latin-1"))
        self.assertIn(b"/M", result.stdout + result.stderr)

    def test_nightly_maintenance_line_runs_as_cron_would(self):
        # The crontab line of the manual: no terminal, output thrown away, only
        # the PATH line to find the door.
        with tempfile.TemporaryDirectory() as data:
            data = pathlib.Path(data)
            (data / "Vellgame.ctl").write_bytes(b"".join(line + b"\r\n" for line in CONTROL_LINES))
            (data / "Vellgame.gam").write_bytes(b"0\r\n3\r\n5\r\nend\r\n")
            (data / "Vellgame.sco").write_bytes(b"DRAVENHOLT\r\n100\r\n")
            today = time.localtime()
            (data / "Vgame3.gam").write_bytes(waiting_game("1/1/1990"))
            (data / "Vgame5.gam").write_bytes(waiting_game(f"{today.tm_mon}/{today.tm_mday}/{today.tm_year}"))
            env = {"PATH": f"{self.prefix / 'bin'}:/usr/bin:/bin", "HOME": str(data), "SHELL": "/bin/sh"}
            line = f"cd {shlex.quote(str(data))} && vellgame /M >/dev/null"
            result = subprocess.run(["/bin/sh", "-c", line], env=env, capture_output=True, timeout=30,
                                    stdin=subprocess.DEVNULL, start_new_session=True)
            self.assertEqual((result.returncode, result.stderr), (0, b""))
            # MAXDAYS 30: the game of 1990 goes, today's stays.
            self.assertEqual((data / "Vellgame.gam").read_bytes(), b"0\r\n5\r\nend\r\n")
            self.assertEqual(sorted(p.name for p in data.glob("Vgame*")), ["Vgame5.gam"])


class FirstSetup(unittest.TestCase):
    """The installed setup program, run in an empty data directory at a
    terminal of 80 by 25 (a private tmux server), as the README's step 4 says:
    Y creates the control file, Q saves and creates the two data files."""

    def setUp(self):
        if shutil.which("tmux") is None:
            self.skipTest("tmux is not installed: the installed setup program is not run")
        sockets = tempfile.TemporaryDirectory(prefix="vell-tmux-")
        self.addCleanup(sockets.cleanup)
        self.socket = os.path.join(sockets.name, "server")
        self.addCleanup(subprocess.run, self.tmux("kill-server"), capture_output=True, timeout=30)

    def tmux(self, *arguments):
        return ["tmux", "-S", self.socket, "-f", "/dev/null", *arguments]

    def wait_for(self, text, seconds=15):
        deadline = time.monotonic() + seconds
        screen = ""
        while time.monotonic() < deadline:
            screen = subprocess.run(self.tmux("capture-pane", "-p", "-t", "setup"), capture_output=True,
                                    text=True, timeout=30).stdout
            if text in screen:
                return screen
            time.sleep(0.05)
        self.fail(f"{text!r} did not appear; the screen shows:\n{screen}")

    def test_first_run_creates_control_file_and_data_files(self):
        with tempfile.TemporaryDirectory() as data:
            data = pathlib.Path(data)
            command = f"cd {shlex.quote(str(data))} && {shlex.quote(str(PREFIX / 'bin/vellsetup'))}; " \
                      "echo setup-ended-$?; sleep 60"
            subprocess.run(self.tmux("new-session", "-d", "-s", "setup", "-x", "80", "-y", "25", command),
                           check=True, timeout=30, env=dict(os.environ, TERM="xterm"))
            self.wait_for("Vellgame.ctl does not exist!  Would you like me to create one for you?")
            subprocess.run(self.tmux("send-keys", "-t", "setup", "Y"), check=True, timeout=30)
            self.wait_for("Selection:")
            subprocess.run(self.tmux("send-keys", "-t", "setup", "q"), check=True, timeout=30)
            self.wait_for("setup-ended-0")
            self.assertEqual((data / "Vellgame.ctl").read_bytes(),
                             b"".join(line + b"\r\n" for line in CONTROL_LINES))
            self.assertEqual((data / "Vellgame.sco").read_bytes(), b"DRAVENHOLT\r\n100\r\n")
            self.assertEqual((data / "Vellgame.gam").read_bytes(), b"0\r\nend\r\n")


class ManualPages(unittest.TestCase):
    """The pages as installed render without a warning, fit 80 columns and
    tell what a sysop needs."""

    @classmethod
    def setUpClass(cls):
        if shutil.which("man") is None:
            raise unittest.SkipTest("man is not installed: the manual pages' rendering is not checked")
        cls.prefix = PREFIX
        cls.rendered = {}
        for name, page in PAGES.items():
            cls.rendered[name] = render(str(cls.prefix / page), "-l")

    def test_pages_render_without_warnings_within_80_columns(self):
        for name, (code, out, err) in self.rendered.items():
            with self.subTest(name):
                self.assertEqual(code, 0)
                self.assertEqual(err, "", f"man -l {name}: {err}")
                self.assertIn(f"{name} - ", out)
                wide = [line for line in out.splitlines() if len(line) > 80]
                self.assertEqual(wide, [], f"{name}: lines wider than 80 columns")

    def test_man_finds_the_installed_pages(self):
        for section, name in [("6", "vellgame"), ("8", "vellsetup")]:
            with self.subTest(name):
                code, out, err = render(name, "-M", str(self.prefix / "share/man"), section)
                self.assertEqual((code, err), (0, ""))
                self.assertIn(f"{name.upper()}({section})", out)

    def test_door_page_names_every_switch_file_and_error(self):
        _, out, _ = self.rendered["vellgame"]
        for term in DOOR_PAGE_TERMS:
            with self.subTest(term):
                self.assertIn(term, out)
        errors = out.split("DIAGNOSTICS", 1)[-1]
        for number in DOOR_PAGE_ERRORS:
            with self.subTest(error=number):
                self.assertRegex(errors, TAG.format(number))

    def test_setup_page_names_every_menu_item(self):
        _, out, _ = self.rendered["vellsetup"]
        items = out.split("MENU ITEMS", 1)[-1]
        for key in SETUP_PAGE_ITEMS:
            with self.subTest(item=key):
                self.assertRegex(items, TAG.format(key))
        for term in SETUP_PAGE_TERMS:
            with self.subTest(term):
                self.assertIn(term, out)


if __name__ == "__main__":
    unittest.main(verbosity=2)
