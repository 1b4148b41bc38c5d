#!/usr/bin/python3
"""The setup program in a real terminal: vellsetup runs in a private tmux server
(its own socket, an 80 by 25 pane, or a smaller one), keys are typed at it, and the rows the
sysop sees, the editor's box over the menu, the terminal left behind and the
files written are checked.

Env: VELLSETUP (the built program)."""

import fcntl
import os
import pathlib
import re
import shlex
import signal
import subprocess
import tempfile
import time
import unittest

VELLSETUP = os.environ["VELLSETUP"]

DEFAULT_LINES = ["SYSOPFIRST SysopFirstName", "SYSOPLAST SysopLastName", "BBSNAME BBSNameHere", ";MONO",
                 "BBSTYPE SPITFIRE", ";ComPort", ";INTERNAL", "MAXTIME 60", "QUIET", "STATUS ON",
                 "STATFORE 14", "STATBACK 1", ";COLOR1", ";43LINE", "MAXDAYS 30", "MAXGAMES 0"]

DEFAULT_MENU = [
    "             1...SysOp's first name: SysopFirstName",
    "             2...SusOp's last name: SysopLastName",
    "             3...BBS name: BBSNameHere",
    "             4...Set no color option on BBS side: No",
    "             5...BBS Type: SPITFIRE",
    "             6...Comport: Not Specified",
    "             7...Use Internal Communication Routines? No",
    "             8...Quiet the game bell? Yes",
    "             9...Display status line: Yes",
    "             A...Set Color1 option? No",
    "             B...Use the 43rd Line? No",
    "             C...Fore ground color on status line: Yellow",
    "             D...Back ground color on status line: Blue",
    "             E...Maximum minutes to allow user in door: 60",
    "             F...Maximum days to keep inactive games: 30",
    "             G...Maximum games to allow caller into: Don't care",
    "             Q...Quit and save",
    "             X...Exit and don't save",
]

# After the program, from where it left the cursor: its exit code, and on the
# next row the terminal's mode (with no line end, so the screen never scrolls).
AFTER = ("echo exit=$?; /usr/bin/python3 -c 'import termios; f = termios.tcgetattr(0)[3]; "
         "print(\"mode\", \"cooked\" if f & termios.ICANON and f & termios.ECHO else \"raw\", end=\"\")'; "
         "sleep 600")

SGR = re.compile(r"\x1b\[([0-9;]*)m")


def backgrounds(row):
    """The ANSI background of each column of a row captured with escapes."""
    colours = []
    background = None
    at = 0
    while at < len(row):
        match = SGR.match(row, at)
        if match:
            for code in (match.group(1) or "0").split(";"):
                if code in ("0", "49"):
                    background = None
                elif code.isdigit() and 40 <= int(code) <= 47:
                    background = int(code)
            at = match.end()
            continue
        colours.append(background)
        at += 1
    return colours + [None] * (80 - len(colours))


class SetupTerminal:
    """vellsetup in a detached tmux pane of 80 by 25 on a private socket."""

    def __init__(self, directory, arguments=(), size=(80, 25)):
        self.directory = directory
        self.socket = "vellsetup-e2e-%d-%d" % (os.getpid(), time.monotonic_ns())
        config = pathlib.Path(directory).parent / (self.socket + ".conf")
        config.write_text("set -g status off\nset -g remain-on-exit on\nset -g history-limit 0\n")
        self.config = config
        command = " ".join([shlex.quote(VELLSETUP)] + [shlex.quote(a) for a in arguments]) + "; " + AFTER
        self.env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", TERM="xterm")
        self.env.pop("TMUX", None)
        self.tmux("new-session", "-d", "-x", str(size[0]), "-y", str(size[1]), "-s", "setup", "-c", str(directory),
                  command)

    def resize(self, columns, rows):
        self.tmux("resize-window", "-t", "setup", "-x", str(columns), "-y", str(rows))

    def tmux(self, *arguments):
        result = subprocess.run(["tmux", "-L", self.socket, "-f", str(self.config)] + list(arguments),
                                env=self.env, capture_output=True, text=True, timeout=20)
        if result.returncode != 0:
            raise RuntimeError("tmux %s: %s" % (arguments[0], result.stderr))
        return result.stdout

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], env=self.env, capture_output=True, timeout=20)
        self.config.unlink(missing_ok=True)

    def rows(self):
        """The 25 rows as shown, each 80 columns wide."""
        lines = self.tmux("capture-pane", "-p", "-N", "-t", "setup").split("\n")[:25]
        lines += [""] * (25 - len(lines))
        return [line.ljust(80) for line in lines]

    def coloured_rows(self):
        return self.tmux("capture-pane", "-p", "-e", "-N", "-t", "setup").split("\n")[:25]

    def cursor(self):
        """The cursor's column and row, counted from 1."""
        x, y = self.tmux("display-message", "-p", "-t", "setup", "#{cursor_x} #{cursor_y}").split()
        return int(x) + 1, int(y) + 1

    def type(self, keys):
        self.tmux("send-keys", "-t", "setup", "-l", keys)

    def enter(self):
        self.tmux("send-keys", "-t", "setup", "Enter")

    def wait_for(self, text, row=None):
        """Waits until the text shows (on the row, when given); returns the rows.
        A tuple of texts waits for any one of them."""
        texts = text if isinstance(text, tuple) else (text,)
        deadline = time.monotonic() + 60
        while True:
            rows = self.rows()
            shown = rows[row - 1] if row else "\n".join(rows)
            if any(t in shown for t in texts):
                return rows
            if time.monotonic() > deadline:
                raise AssertionError("%r never showed; screen:\n%s" % (text, "\n".join(rows)))
            time.sleep(0.05)

    def program_pid(self):
        shell = int(self.tmux("display-message", "-p", "-t", "setup", "#{pane_pid}"))
        for entry in pathlib.Path("/proc").iterdir():
            if not entry.name.isdigit():
                continue
            try:
                fields = (entry / "stat").read_text().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if int(fields[1]) == shell and (entry / "comm").read_text().strip() == "vellsetup":
                return int(entry.name)
        raise AssertionError("vellsetup is not running")


class SetupScreenTest(unittest.TestCase):
    def setUp(self):
        self.temporary = tempfile.TemporaryDirectory()
        self.directory = pathlib.Path(self.temporary.name) / "door"
        self.directory.mkdir()
        self.terminals = []

    def tearDown(self):
        for terminal in self.terminals:
            terminal.close()
        self.temporary.cleanup()

    def start(self, *arguments, size=(80, 25)):
        terminal = SetupTerminal(self.directory, arguments, size)
        self.terminals.append(terminal)
        return terminal

    def write_lines(self, name, lines):
        (self.directory / name).write_bytes("".join(line + "\r\n" for line in lines).encode())

    def read_lines(self, name):
        data = (self.directory / name).read_bytes()
        self.assertTrue(data.endswith(b"\r\n"), name)
        return data.decode("cp437").split("\r\n")[:-1]

    def files(self):
        return sorted(p.name for p in self.directory.iterdir())

    def assert_ended(self, terminal, code, row):
        """The program ended with the code, the cursor on the row (where the
        exit code then shows) and the terminal back in its cooked mode."""
        # The mode's words may reach the screen one at a time: wait for both.
        rows = terminal.wait_for(("mode cooked", "mode raw"), row + 1)
        self.assertTrue(rows[row - 1].startswith("exit=%d " % code), rows[row - 1])
        self.assertTrue(rows[row].startswith("mode cooked "), rows[row])
        return rows

    def test_a_new_installation_gets_the_default_file_and_menu(self):
        terminal = self.start()
        rows = terminal.wait_for("does not exist", 4)
        self.assertEqual([r.strip() for r in rows[:3]], ["", "", ""])
        self.assertEqual(rows[3].rstrip(), "Vellgame.ctl does not exist!  Would you like me to create one for you?")
        self.assertEqual(terminal.cursor(), (71, 4))

        terminal.type("Y")
        rows = terminal.wait_for("Selection:", 23)
        self.assertEqual(self.read_lines("Vellgame.ctl"), DEFAULT_LINES)
        self.assertEqual([r.rstrip() for r in rows[:3]], ["", "", ""])
        self.assertEqual([r.rstrip() for r in rows[3:21]], DEFAULT_MENU)
        self.assertEqual(rows[21].rstrip(), "")
        self.assertEqual(rows[22].rstrip(), "                Selection:")
        self.assertEqual(terminal.cursor(), (28, 23))

        terminal.type("X")
        rows = self.assert_ended(terminal, 0, 24)
        # The menu stays on the screen; nothing but the control file was made.
        self.assertEqual([r.rstrip() for r in rows[3:21]], DEFAULT_MENU)
        self.assertEqual(self.files(), ["Vellgame.ctl"])

    def test_an_editor_opens_its_box_over_the_menu_and_save_writes_the_files(self):
        lines = list(DEFAULT_LINES)
        lines[1] = "SYSOPLAST " + "L" * 40  # menu row 5 reaches column 76
        self.write_lines("Vellgame.ctl", lines)
        terminal = self.start()
        terminal.wait_for("Selection:", 23)
        terminal.type("3")
        rows = terminal.wait_for("BBS Name:", 10)
        self.assertEqual(rows[3].rstrip(), DEFAULT_MENU[0])
        self.assertEqual(rows[4][:57], " " * 57)
        self.assertEqual(rows[4][57:].rstrip(), "L" * 19, "the menu shows beside the box")
        self.assertEqual(rows[5][9:].rstrip(), " Enter your BBS name that the users will see at")
        self.assertEqual(rows[6][9:].rstrip(), " logon.")
        self.assertEqual(rows[9][9:].rstrip(), "          BBS Name:")
        self.assertEqual(rows[11].rstrip(), DEFAULT_MENU[8])
        self.assertEqual(rows[12].rstrip(), DEFAULT_MENU[9])
        self.assertEqual(terminal.cursor(), (30, 10))
        coloured = terminal.coloured_rows()
        for row in range(5, 12):
            shown = backgrounds(coloured[row - 1])
            self.assertEqual(shown[9:57], [44] * 48, "box row %d is blue" % row)
            self.assertNotIn(44, shown[:9] + shown[57:], "beside the box on row %d" % row)
        self.assertNotIn(44, backgrounds(coloured[11]) + backgrounds(coloured[3]))

        terminal.type("My Boarx\x7fd")
        terminal.wait_for("My Board", 10)
        terminal.enter()
        rows = terminal.wait_for("BBS name: My Board", 6)
        self.assertEqual(rows[4].rstrip(), "             2...SusOp's last name: " + "L" * 40)
        self.assertNotIn(44, backgrounds(terminal.coloured_rows()[5]), "the box is gone")

        terminal.type("q")
        self.assert_ended(terminal, 0, 24)
        saved = self.read_lines("Vellgame.ctl")
        self.assertEqual(saved[2], "BBSNAME My Board")
        self.assertEqual(saved[:2] + saved[3:], lines[:2] + lines[3:])
        self.assertEqual(self.read_lines("Vellgame.sco"), ["DRAVENHOLT", "100"])
        self.assertEqual(self.read_lines("Vellgame.gam"), ["0", "end"])

    def test_a_small_terminal_is_told_the_size_first_and_gets_the_screen_once_large_enough(self):
        terminal = self.start(size=(60, 20))
        rows = terminal.wait_for("Make it larger", 4)
        self.assertEqual([r.rstrip() for r in rows[:5]], [
            "vellsetup needs a terminal of at least", "80 columns and 25 rows; this one has",
            "60 columns and 20 rows.", "Make it larger, or press Q to leave.", ""])
        self.assertEqual([r.strip() for r in rows[5:20]], [""] * 15, "nothing else is drawn")
        terminal.resize(79, 30)
        terminal.wait_for("79 columns and 30 rows.", 3)
        terminal.type("z")  # any other key: still waiting
        terminal.resize(80, 25)
        rows = terminal.wait_for("Vellgame.ctl does not exist!", 4)
        self.assertEqual([r.strip() for r in rows[:3]], ["", "", ""])
        terminal.type("Y")
        rows = terminal.wait_for("Selection:", 23)
        self.assertEqual([r.rstrip() for r in rows[3:21]], DEFAULT_MENU)
        terminal.type("X")
        self.assert_ended(terminal, 0, 24)
        self.assertEqual(self.files(), ["Vellgame.ctl"])

    def test_a_terminal_made_small_while_it_runs_is_told_so_and_gets_the_screen_whole_again(self):
        self.write_lines("Vellgame.ctl", DEFAULT_LINES)
        terminal = self.start()
        terminal.wait_for("Selection:", 23)
        terminal.resize(60, 20)
        rows = terminal.wait_for("60 columns and 20 rows.", 3)
        terminal.type("z")  # any key but Q or X: still waiting, nothing drawn
        terminal.resize(70, 20)
        rows = terminal.wait_for("70 columns and 20 rows.", 3)
        self.assertEqual([r.rstrip() for r in rows[:5]], [
            "vellsetup needs a terminal of at least", "80 columns and 25 rows; this one has",
            "70 columns and 20 rows.", "Make it larger, or press Q to leave.", ""])
        self.assertEqual([r.strip() for r in rows[5:20]], [""] * 15, "nothing else is drawn")
        terminal.resize(80, 25)
        rows = terminal.wait_for("Selection:", 23)
        self.assertEqual([r.rstrip() for r in rows[:3]], ["", "", ""])
        self.assertEqual([r.rstrip() for r in rows[3:21]], DEFAULT_MENU)
        self.assertEqual(terminal.cursor(), (28, 23))

        # In the middle of a line typed into an editor's box.
        terminal.type("3")
        terminal.wait_for("BBS Name:", 10)
        terminal.type("My")
        terminal.wait_for("BBS Name: My", 10)
        terminal.resize(80, 24)
        terminal.wait_for("80 columns and 24 rows.", 3)
        terminal.resize(80, 25)
        rows = terminal.wait_for("BBS Name: My", 10)
        self.assertEqual(rows[3].rstrip(), DEFAULT_MENU[0])
        self.assertEqual(rows[5][9:].rstrip(), " Enter your BBS name that the users will see at")
        self.assertEqual(rows[11].rstrip(), DEFAULT_MENU[8])
        self.assertEqual(terminal.cursor(), (32, 10))
        terminal.type("Board")
        terminal.enter()
        terminal.wait_for("BBS name: MyBoard", 6)
        terminal.type("q")
        self.assert_ended(terminal, 0, 24)
        self.assertEqual(self.read_lines("Vellgame.ctl")[2], "BBSNAME MyBoard")

    def test_q_at_a_small_terminal_leaves_the_message_and_writes_nothing(self):
        self.write_lines("Vellgame.ctl", DEFAULT_LINES)
        terminal = self.start(size=(60, 20))
        terminal.wait_for("Make it larger", 4)
        terminal.type("q")
        rows = self.assert_ended(terminal, 0, 5)
        self.assertEqual(rows[3].rstrip(), "Make it larger, or press Q to leave.")
        self.assertEqual(self.files(), ["Vellgame.ctl"])
        self.assertEqual(self.read_lines("Vellgame.ctl"), DEFAULT_LINES)

    def test_the_bbs_type_box_is_whole_and_the_menu_comes_back_around_it(self):
        lines = list(DEFAULT_LINES)
        lines[6] = "INTERNAL"  # menu row 7 then ends in column 57, behind the box
        self.write_lines("Vellgame.ctl", lines)
        terminal = self.start()
        terminal.wait_for("Selection:", 23)
        terminal.type("5")
        rows = terminal.wait_for("Select BBS Type (1 - 9):", 12)
        self.assertEqual([r.rstrip() for r in rows[5:12]], [
            "          1...Spitfire            6...Quick",
            "          2...GAP (Door.Sys)      7...WWIV (Chain.Txt)",
            "          3...PC Board v1.2       8...Wildcat",
            "          4...PC Board v1.4       9...Phoenix",
            "          5...RBBS",
            "",
            "          Select BBS Type (1 - 9):"])
        self.assertEqual(rows[4].rstrip(), "")
        self.assertEqual(rows[13].rstrip(), DEFAULT_MENU[10])
        coloured = terminal.coloured_rows()
        for row in range(5, 14):
            shown = backgrounds(coloured[row - 1])
            self.assertEqual(shown[9:57], [44] * 48, "box row %d is blue" % row)
            self.assertNotIn(44, shown[57:], "beside the box on row %d" % row)
        terminal.type("x")  # ignored: the list waits for 1 to 9
        terminal.type("7")
        rows = terminal.wait_for("BBS Type: WWIV", 8)
        menu = list(DEFAULT_MENU)
        menu[4] = "             5...BBS Type: WWIV"
        menu[6] = "             7...Use Internal Communication Routines? Yes"
        self.assertEqual([r.rstrip() for r in rows[3:21]], menu)
        for row in range(5, 14):
            self.assertNotIn(44, backgrounds(terminal.coloured_rows()[row - 1]), "the box is gone")
        terminal.type("X")
        self.assert_ended(terminal, 0, 24)

    def test_the_argument_names_the_control_file(self):
        terminal = self.start("node2.ctl")
        terminal.wait_for("node2.ctl does not exist!  Would you like me to create one for you?", 4)
        terminal.type("n")
        self.assert_ended(terminal, 0, 5)
        self.assertEqual(self.files(), [])

        # After "--" a name may start with "-".
        terminal = self.start("--", "-node3.ctl")
        terminal.wait_for("-node3.ctl does not exist!  Would you like me to create one for you?", 4)
        terminal.type("n")
        self.assert_ended(terminal, 0, 5)
        self.assertEqual(self.files(), [])

        terminal = self.start("node2.ctl")
        terminal.wait_for("does not exist", 4)
        terminal.type("y")
        terminal.wait_for("Selection:", 23)
        terminal.type("G")
        terminal.wait_for("Maximum games allowed:", 11)
        terminal.type("3")
        terminal.enter()
        terminal.wait_for("allow caller into: 3", 19)
        terminal.type("Q")
        self.assert_ended(terminal, 0, 24)
        self.assertEqual(self.files(), ["Vellgame.gam", "Vellgame.lck", "Vellgame.sco", "node2.ctl"])
        self.assertEqual(self.read_lines("node2.ctl")[15], "MAXGAMES 3")

    def test_a_file_that_cannot_be_written_ends_with_a_run_time_error(self):
        terminal = self.start("missing/node2.ctl")
        terminal.wait_for("missing/node2.ctl does not exist!", 4)
        terminal.type("Y")
        rows = terminal.wait_for("Runtime error 2", 5)
        self.assertEqual(rows[4].rstrip(), "Runtime error 2")
        self.assertTrue(rows[5].startswith("node2.ctl: "), rows[5])
        self.assert_ended(terminal, 2, 7)
        self.assertEqual(self.files(), [])

    def test_a_box_drawing_name_shows_as_unicode(self):
        lines = list(DEFAULT_LINES)
        lines[2] = "BBSNAME \u2554\u2550\u2557 Board"
        (self.directory / "Vellgame.ctl").write_bytes("".join(l + "\r\n" for l in lines).encode("cp437"))
        terminal = self.start()
        terminal.wait_for("BBS name: \u2554\u2550\u2557 Board", 6)
        terminal.type("Q")
        self.assert_ended(terminal, 0, 24)
        self.assertEqual((self.directory / "Vellgame.ctl").read_bytes().split(b"\r\n")[2], b"BBSNAME \xc9\xcd\xbb Board")

    def test_an_end_signal_restores_the_terminal_and_saves_nothing(self):
        for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
            with self.subTest(signal=number.name):
                self.write_lines("Vellgame.ctl", DEFAULT_LINES)
                terminal = self.start()
                terminal.wait_for("Selection:", 23)
                terminal.type("1")
                terminal.wait_for("First Name:", 11)
                terminal.type("Changed")
                terminal.wait_for("Changed", 11)
                os.kill(terminal.program_pid(), number)
                # The cursor stood on the prompt's row 11: the exit code shows on row 12.
                self.assert_ended(terminal, 128 + number, 12)
                self.assertEqual(self.read_lines("Vellgame.ctl"), DEFAULT_LINES)
                self.assertEqual(self.files(), ["Vellgame.ctl"])

    def test_an_end_signal_ends_a_wait_for_the_lock_that_a_door_holds(self):
        # On Q the data files are made under the data directory's lock, which
        # a door holds here; the sysop gives up (or the terminal goes).
        for number in (signal.SIGHUP, signal.SIGTERM):
            with self.subTest(signal=number.name):
                self.write_lines("Vellgame.ctl", DEFAULT_LINES)
                lock = os.open(self.directory / "Vellgame.lck", os.O_RDWR | os.O_CREAT, 0o644)
                self.addCleanup(os.close, lock)
                fcntl.lockf(lock, fcntl.LOCK_EX)
                terminal = self.start()
                terminal.wait_for("Selection:", 23)
                control = (self.directory / "Vellgame.ctl").stat().st_ino
                terminal.type("Q")
                # The control file is replaced just before the wait begins.
                deadline = time.monotonic() + 10
                while (self.directory / "Vellgame.ctl").stat().st_ino == control and time.monotonic() < deadline:
                    time.sleep(0.05)
                os.kill(terminal.program_pid(), number)
                self.assert_ended(terminal, 128 + number, 24)
                self.assertEqual(self.files(), ["Vellgame.ctl", "Vellgame.lck"])
                fcntl.lockf(lock, fcntl.LOCK_UN)


if __name__ == "__main__":
    unittest.main()
