"""vellgame --waiting as a BBS runs it at a caller's log-on: the caller of
the drop file gets one line naming the games whose turn is theirs, or no
byte at all; no file changes, and a computer turn that waits is not played."""

import os
import shutil
import socket
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from door_call import VELLGAME, make_data_dir, snapshot, write_door_sys  # noqa: E402
from soak_caller import game_lines, write_file  # noqa: E402

# The computer as the games it plays name it: its name and a mark.
ANN, BOB, COMPUTER = "ANN LEE", "BOB RAY", "THE COMPUTER\x7f"
START = ["1.2", "0.0", "0.0", "0.0", "0.0", "2.5", "0.0", "2.3", "0.0", "0.0", "0.0", "1.5", "2.5", "0.0", "0.0",
         "0.0", "1.3", "0.0", "1.5", "0.0", "0.0", "0.0", "0.0", "2.2"]


class WaitingAtLogOn(unittest.TestCase):
    def setUp(self):
        self.data = make_data_dir(index=["1", "1", "2", "3", "4", "5", "6", "12", "end"])
        self.addCleanup(shutil.rmtree, self.data, True)
        games = {
            1: game_lines("False", "1/1/2027", ANN, BOB, ANN, spikes=START),
            2: game_lines("False", "1/1/2027", BOB, BOB, ANN, spikes=START),
            3: game_lines("False", "1/1/2027", ANN, ANN, BOB, spikes=START),
            4: game_lines("True", "1/1/2027", "", ANN, BOB, homes=(15, 0), spikes=START),
            5: game_lines("False", "1/1/2027", "", ANN, ""),
            # The computer's turn: a call with --computer would play it.
            6: game_lines("False", "1/1/2027", COMPUTER, ANN, COMPUTER, spikes=START),
            12: game_lines("False", "1/1/2027", ANN, ANN, COMPUTER, spikes=START),
        }
        for number, lines in games.items():
            write_file(self.data, "Vgame%d.gam" % number, lines)

    def log_on(self, name, options=()):
        node = os.path.join(self.data, "node-" + name.split()[0].lower())
        os.makedirs(node, exist_ok=True)
        drop = write_door_sys(node, name)
        before = snapshot(self.data)
        result = subprocess.run([VELLGAME, "--waiting", *options, "/D" + drop], cwd=self.data,
                                stdin=subprocess.PIPE, capture_output=True, timeout=30)
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        self.assertEqual(snapshot(self.data), before)
        return result.stdout

    def test_the_caller_gets_one_line_with_the_games_ascending(self):
        cases = [
            (ANN, b"Backgammon: it is your turn in games 1, 3 and 12.\r\n"),
            (BOB, b"Backgammon: it is your turn in game 2.\r\n"),
            ("Carol King", b""),
        ]
        for name, line in cases:
            with self.subTest(name=name):
                self.assertEqual(self.log_on(name), line)

    def test_a_waiting_computer_turn_is_not_played(self):
        self.assertEqual(self.log_on(ANN, ["--computer"]), b"Backgammon: it is your turn in games 1, 3 and 12.\r\n")

    def test_a_local_log_on_gets_the_name_question_and_the_line_and_no_screen(self):
        control = os.path.join(self.data, "Vellgame.ctl")
        with open(control, "rb") as f:
            lines = f.read()
        for name, arguments, bbs_type in (("/L", ["/L"], b"DOORSYS"), ("BBSTYPE LOCAL", [], b"LOCAL")):
            with self.subTest(name):
                with open(control, "wb") as f:
                    f.write(lines.replace(b"BBSTYPE DOORSYS", b"BBSTYPE " + bbs_type))
                before = snapshot(self.data)
                result = subprocess.run([VELLGAME, "--waiting", *arguments], cwd=self.data, input=b"Ann Lee\n",
                                        capture_output=True, timeout=30)
                self.assertEqual((result.returncode, result.stderr), (0, b""))
                self.assertEqual(result.stdout, b"Your name (Enter alone for the sysop): "
                                 b"Backgammon: it is your turn in games 1, 3 and 12.\r\n")
                self.assertEqual(snapshot(self.data), before)

    def test_a_run_time_error_goes_to_standard_error_and_not_to_the_caller(self):
        os.remove(os.path.join(self.data, "Vellgame.gam"))
        drop = write_door_sys(self.data, ANN)
        result = subprocess.run([VELLGAME, "--waiting", "/D" + drop], cwd=self.data, stdin=subprocess.PIPE,
                                capture_output=True, timeout=30)
        self.assertEqual((result.returncode, result.stdout), (2, b""))
        self.assertTrue(result.stderr.startswith(b"Runtime error 2\r\nVellgame.gam: "), result.stderr)

    def test_a_socket_caller_gets_the_line_on_the_socket(self):
        drop = write_door_sys(self.data, BOB)
        caller, door_end = socket.socketpair()
        self.addCleanup(caller.close)
        result = subprocess.run([VELLGAME, "--waiting", "/D" + drop, "/H%d" % door_end.fileno()], cwd=self.data,
                                stdin=subprocess.DEVNULL, capture_output=True, pass_fds=[door_end.fileno()],
                                timeout=30)
        door_end.close()
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, b"", b""))
        received = b""
        caller.settimeout(10)
        while True:
            chunk = caller.recv(4096)
            if not chunk:
                break
            received += chunk
        self.assertEqual(received, b"Backgammon: it is your turn in game 2.\r\n")


if __name__ == "__main__":
    unittest.main(verbosity=2)
