"""A remote caller on standard input/output pipes, as a BBS runs a stdio
door: the title screen and the menu as exact bytes, the menu keys, hang-ups,
end signals and the time limit, bad files, the ends that the sysop's local
screen shows, and the cost of the start-up."""

import os
import pty
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_call import (CLEAR, CONTROL_LINES, DoorCall, crlf, make_data_dir, snapshot,  # noqa: E402
                       write_door_sys)
from expect_stream import DescriptorStream  # noqa: E402

ESC = "\x1b"


def fg(code):
    return ESC + "[" + code + "m"


TITLE = [
    "██▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀██",
    "█                              Hollerwick BBS                                 █",
    "█                      ╔═╗ ╔═╗╔═╖ ╓ ╔═ ╔═╗╔╦╗╔╦╗╔═╗╔╗╖                        █",
    "█                      ║ ║ ║ ║║ ║ ║ ║  ║ ║║║║║║║║ ║║║║                        █",
    "█                      ╠═╩╗╠═╣║ ╠═╩╗║ ╗╠═╣║║║║║║║ ║║║║                        █",
    "█                      ║  ║║ ║║ ║  ║║ ║║ ║║║║║║║║ ║║║║                        █",
    "█                      ╚══╝╜ ╜╚═╜  ╚╚═╝╜ ╜╜ ╜╜ ╜╚═╝╜╚╝                        █",
    "██▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄██",
]

HEADING = [
    "                              Hollerwick BBS",
    "                  ╖─╖         ╥",
    "                  ║─╢ ╓─╖ ╓── ║/ ╓─╥ ╓─╖ ╥╥╥ ╥╥╥ ╓─╖ ╖─╖",
    "                  ╜─╜ ╙─╙ ╙── ╨└ ╙─╢ ╙─╙ ╜ ╜ ╜ ╜ ╙─╜ ╜ ╜",
    "                                  ─╜",
]


def title_screen():
    text = CLEAR + fg("1;33") + ESC + "[44m" + "".join(line + "\r\n" for line in TITLE)
    text += ESC + "[40m" + fg("0;32") + "\r\n" * 5 + "Hit Any Key..."
    return text.encode("cp437")


def menu_screen(total, finished, active, waiting, mine, turn, score):
    def row(label, value):
        return fg("1;32") + label + fg("1;36") + value + "\r\n"
    text = CLEAR + fg("1;33") + "".join(line + "\r\n" for line in HEADING) + fg("1;37") + "\r\n"
    text += row("Total Games Finished:        ", str(total))
    text += row("Finished Games:              ", finished)
    text += row("Active Games:              ", active)
    text += row("Games Needing More Players:", waiting)
    text += row("You Are In Games:          ", mine)
    text += row("It Is Your Turn In:        ", turn)
    text += row("Your Score is:               ", str(score))
    text += " \r\n" + fg("1;34")
    text += ("     1...Select A Game                   5...See Instructions\r\n"
             "     2...Start A New Game                6...BackGammon Rules\r\n"
             "     3...Kill A Game                     7...View Scores\r\n"
             "     4...Join A Game                     8...Quit Back To BBS\r\n")
    text += " \r\n" + fg("1;35") + "Command: "
    return text.encode("cp437")


def game_file(finished, turn, x, o, board=True):
    lines = [finished, "9/14/1992", turn, x, o, "1", "False", "0", "0", "0", "0"]
    if board:
        lines += ["1.2", "0.0", "0.0", "0.0", "0.0", "2.5", "0.0", "2.3", "0.0", "0.0", "0.0", "1.5",
                  "2.5", "0.0", "0.0", "0.0", "1.3", "0.0", "1.5", "0.0", "0.0", "0.0", "0.0", "2.2"]
    return crlf(lines)


class RemoteCall(unittest.TestCase):
    def setUp(self):
        self.data = make_data_dir(scores=("JOHN SMITH", "40", "DRAVENHOLT", "100", "JOHN SMITH", "55"),
                                  index=("7", "1", "2", "3", "end"))
        files = {1: game_file("True", "", "JOHN SMITH", "MARY JONES"),
                 2: game_file("False", "JOHN SMITH", "MARY JONES", "JOHN SMITH"),
                 3: game_file("False", "", "MARY JONES", "", board=False)}
        for number, content in files.items():
            with open(os.path.join(self.data, "Vgame%d.gam" % number), "wb") as f:
                f.write(content)
        self.node = os.path.join(self.data, "node1")
        os.mkdir(self.node)
        self.drop = write_door_sys(self.node, "John Smith")

    def tearDown(self):
        shutil.rmtree(self.data, ignore_errors=True)

    def test_title_menu_and_quit_are_the_exact_bytes(self):
        before = snapshot(self.data)
        call = DoorCall(self.data, self.drop)
        self.assertEqual(call.expect("Hit Any Key..."), title_screen())
        call.send("k")
        menu = menu_screen(7, "1 ", "  2 3", "  3", "  1 2", "  2", 55)
        self.assertEqual(call.expect("Command: "), menu)
        call.send("9")
        self.assertEqual(call.expect("Command: "), menu)
        call.send("a\r")
        self.assertEqual(call.expect("Command: "), menu)
        self.assertEqual(call.expect("Command: "), menu)
        call.send("8")
        self.assertEqual(call.finish(), 0)
        self.assertEqual(call.output[call.seen:], CLEAR.encode())
        self.assertEqual(snapshot(self.data), before)

    def test_the_control_files_bbs_name_stands_on_the_title_menu_and_board(self):
        lines = [line.replace("BBSNAME BBSNameHere", "BBSNAME  Ann's Place ") for line in CONTROL_LINES]
        with open(os.path.join(self.data, "Vellgame.ctl"), "wb") as f:
            f.write(crlf(lines))
        call = DoorCall(self.data, self.drop)
        title = [line.replace(" " * 30 + "Hollerwick BBS" + " " * 33, " " * 31 + "Ann's Place" + " " * 35)
                 for line in TITLE]
        self.assertEqual(title[1], "█" + " " * 31 + "Ann's Place" + " " * 35 + "█")
        self.assertEqual(call.expect("Hit Any Key..."), title_screen().replace(crlf(TITLE[1:2]), crlf(title[1:2])))
        call.send("k")
        menu = menu_screen(7, "1 ", "  2 3", "  3", "  1 2", "  2", 55)
        heading = crlf([" " * 31 + "Ann's Place"]) + crlf(HEADING[1:2])
        self.assertEqual(call.expect("Command: "), menu.replace(crlf(HEADING[0:2]), heading))
        call.send("12\r")
        self.assertIn(CLEAR.encode() + fg("0;32").encode() + b"        Ann's Place Backgammon\r\n",
                      call.expect("Player O is "))
        call.hang_up()
        self.assertEqual(call.finish(), 0)

    def test_hang_up_at_any_prompt_ends_with_exit_code_zero_and_touches_nothing(self):
        before = snapshot(self.data)
        for keys, prompt in (("", "Hit Any Key..."), ("k", "Command: "), ("k1", " Select which game: "),
                             ("k2", "(y/N) "), ("k4", "Game to join: "), ("k3", "Game to kill: "),
                             ("k12\r", "take your turn now? "), ("k5", "Continue,Stop,Non-stop ? ")):
            call = DoorCall(self.data, self.drop)
            call.expect("Hit Any Key...")
            for key in keys:
                call.send(key)
            if keys:
                call.expect(prompt)
            started = time.monotonic()
            call.hang_up()
            self.assertEqual(call.finish(), 0, keys)
            self.assertLess(time.monotonic() - started, 1.0, keys)
            self.assertEqual(snapshot(self.data), before, keys)

    def test_every_byte_at_every_prompt_is_taken_without_a_crash(self):
        every_byte = bytes(range(256)) + b"\r" + bytes(range(255, -1, -1)) + b"\r"
        for keys, prompt in (("k", "Command: "), ("k1", " Select which game: "), ("k4", "Game to join: "),
                             ("k3", "Game to kill: "), ("k12\ryn", "Please enter your move (or '?' for help): ")):
            call = DoorCall(self.data, self.drop)
            call.expect("Hit Any Key...")
            call.send(keys)
            call.expect(prompt)
            call.send(every_byte)
            call.hang_up()
            self.assertEqual(call.finish(), 0, keys)
            self.assertNotIn(b"Runtime error", call.stderr(), keys)

    def test_an_end_signal_at_a_prompt_ends_with_exit_code_zero_and_touches_nothing(self):
        before = snapshot(self.data)
        for keys, prompt in (("k", "Command: "), ("k12\r", "take your turn now? ")):
            call = DoorCall(self.data, self.drop)
            call.expect("Hit Any Key...")
            call.send(keys)
            call.expect(prompt)
            started = time.monotonic()
            call.process.send_signal(signal.SIGTERM)
            self.assertEqual(call.finish(), 0, keys)
            self.assertLess(time.monotonic() - started, 1.0, keys)
            self.assertEqual(snapshot(self.data), before, keys)

    def test_no_time_left_ends_at_the_first_key_wait_with_the_kit_message(self):
        before = snapshot(self.data)
        drop = write_door_sys(self.node, "John Smith", minutes=0)
        call = DoorCall(self.data, drop)
        self.assertEqual(call.finish(), 0)
        self.assertTrue(call.output.endswith(b"Hit Any Key...(*** Time limit exceeded ***)\r\n"), call.output[-80:])
        self.assertEqual(call.stderr(), b"")
        self.assertEqual(snapshot(self.data), before)

    def test_a_missing_file_that_vellsetup_makes_is_named_with_its_directory(self):
        for name, shown, first_line in (
                ("Vellgame.ctl", "vellgame.ctl", b"ERROR: Configuration file, vellgame.ctl, is missing!"),
                ("Vellgame.sco", "Vellgame.sco", b"Runtime error 2"),
                ("Vellgame.gam", "Vellgame.gam", b"Runtime error 2")):
            with self.subTest(file=name):
                data = make_data_dir()
                self.addCleanup(shutil.rmtree, data)
                os.remove(os.path.join(data, name))
                call = DoorCall(data, self.drop)
                self.assertEqual(call.finish(10), 2)
                if name == "Vellgame.ctl":
                    self.assertEqual(call.output, b"")
                stderr = call.stderr()
                self.assertIn(first_line, stderr)
                hint = "%s was not found in %s; running vellsetup there creates it." % (shown, os.path.realpath(data))
                self.assertIn(hint.encode(), stderr)

    def test_a_damaged_index_is_a_run_time_error(self):
        with open(os.path.join(self.data, "Vellgame.gam"), "wb") as f:
            f.write(crlf(["seven", "end"]))
        call = DoorCall(self.data, self.drop)
        self.assertEqual(call.finish(), 106)
        self.assertIn(b"Runtime error 106", call.stderr())

    def test_the_maintenance_log_on_removes_old_games_and_repairs_the_index(self):
        with open(os.path.join(self.data, "Vellgame.gam"), "wb") as f:
            f.write(crlf(["7", "1", "4", "2", "3", "end"]))
        result = subprocess.run([os.environ["VELLGAME"], "/M"], cwd=self.data, stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=10)
        self.assertEqual(result.returncode, 0, result.stderr)
        # From cron: the summary line alone, for the mail, and no screen.
        self.assertEqual(result.stdout, b"Maintenance: 0 games kept, 3 games removed, 0 side files removed\n")
        with open(os.path.join(self.data, "Vellgame.gam"), "rb") as f:
            self.assertEqual(f.read(), crlf(["7", "end"]))
        self.assertFalse(any(name.lower().startswith("vgame") for name in os.listdir(self.data)))


class EndsOnTheLocalScreen(unittest.TestCase):
    """A socket call whose standard output is the sysop's terminal: how a
    hang-up and a run-time error end the call there."""

    def setUp(self):
        self.data = make_data_dir(scores=("JOHN SMITH", "55"))
        self.drop = write_door_sys(self.data, "John Smith")
        self.addCleanup(shutil.rmtree, self.data, True)

    def call(self):
        """Runs the door up to its end; the caller hangs up at the first key
        wait. Returns the exit code, the local screen's bytes and standard
        error."""
        caller, door_end = socket.socketpair()
        screen, terminal = pty.openpty()
        process = subprocess.Popen([os.environ["VELLGAME"], "/D" + self.drop, "/H%d" % door_end.fileno()],
                                   cwd=self.data, stdin=subprocess.DEVNULL, stdout=terminal,
                                   stderr=subprocess.PIPE, pass_fds=[door_end.fileno()],
                                   env=dict(os.environ, LANG="C", LC_ALL="C"))
        door_end.close()
        os.close(terminal)
        line = DescriptorStream(caller.fileno())
        try:
            line.expect("Hit Any Key...")
        except AssertionError:
            # Only the door's end may come before its first key wait.
            self.assertTrue(line.closed, line.output[-300:])
        caller.close()
        code = process.wait(5)
        local_screen = DescriptorStream(screen)
        local_screen.wait_closed(5)
        shown = local_screen.output
        os.close(screen)
        errors = process.stderr.read()
        process.stderr.close()
        return code, shown, errors

    def test_a_hang_up_shows_carrier_dropped_and_ends_with_exit_code_zero(self):
        code, shown, errors = self.call()
        self.assertEqual(code, 0)
        self.assertIn(b"\r\nCarrier Dropped, returning to BBS.\r\n", shown)
        self.assertEqual(errors, b"")

    def test_a_run_time_error_is_shown_there_and_on_standard_error(self):
        os.remove(os.path.join(self.data, "Vellgame.sco"))
        code, shown, errors = self.call()
        self.assertEqual(code, 2)
        report = b"Runtime error 2\r\nVellgame.sco: "
        self.assertIn(report, shown)
        self.assertTrue(errors.startswith(report), errors)
        self.assertNotIn(b"Carrier Dropped", shown)


@unittest.skipIf(os.environ.get("VELL_SANITIZED"), "timing means nothing in a sanitized build")
class StartUpCost(unittest.TestCase):
    """Start-up to the first "Command: " with 99 listed games, against cat of
    the same files."""

    def test_start_up_with_99_games_costs_little_more_than_reading_the_files(self):
        data = make_data_dir(index=["0"] + [str(n) for n in range(1, 100)] + ["end"])
        try:
            for number in range(1, 100):
                with open(os.path.join(data, "Vgame%d.gam" % number), "wb") as f:
                    f.write(game_file("False", "MARY JONES", "MARY JONES", "ANN LEE"))
            drop = write_door_sys(data, "John Smith")
            names = ["Vellgame.ctl", "DOOR.SYS", "Vellgame.sco", "Vellgame.gam"] + \
                ["Vgame%d.gam" % n for n in range(1, 100)]

            def door_once():
                started = time.perf_counter()
                call = DoorCall(data, drop)
                call.expect("Hit Any Key...")
                call.send("k")
                call.expect("Command: ")
                elapsed = time.perf_counter() - started
                call.hang_up()
                call.finish()
                return elapsed, call.reads

            def cat_once():
                started = time.perf_counter()
                subprocess.run(["cat"] + names, cwd=data, stdout=subprocess.DEVNULL, check=True)
                return time.perf_counter() - started

            door_once()
            door = [door_once()[0] for _ in range(15)]
            cat = [cat_once() for _ in range(15)]
            door_ms, cat_ms = statistics.median(door) * 1000, statistics.median(cat) * 1000
            print("\nstart-up to the first menu with 99 games: door %.2f ms, cat of the same files %.2f ms,"
                  " ratio %.2f" % (door_ms, cat_ms, door_ms / cat_ms))
            # Both start a process and read the same files; allow for a busy machine.
            self.assertLess(door_ms, cat_ms * 4 + 5)
        finally:
            shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    unittest.main(verbosity=2)
