"""A caller who drops the line after seeing the dice gets the same dice
back: the built door on pipes, the call ended by the end of its input or by
SIGTERM at the move prompt, while typing a line, at a refused line's message
and on the help screen, four visits in a row. The game file stays as it
was, the challenge answer given before the roll holds, the last visit plays
the kept roll, and the opponent then sees the turn on the selection screen."""

import datetime
import os
import shutil
import signal
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from door_call import Caller, make_data_dir  # noqa: E402
from bbs_support import dice_on_screen  # noqa: E402

PICK_LINE = os.environ.get("VELL_PICK_LINE", "")
MOVE_PROMPT = "Please enter your move (or '?' for help): "




def close(call):
    for stream in (call.process.stdin, call.process.stdout, call.process.stderr):
        if not stream.closed:
            stream.close()


def read(path):
    with open(path, "rb") as f:
        return f.read()


class KeptRoll(unittest.TestCase):
    def setUp(self):
        self.data = make_data_dir()
        self.addCleanup(shutil.rmtree, self.data, True)
        self.ann = Caller(self.data, "Ann Lee")
        self.bob = Caller(self.data, "Bob Ray")
        self.start_and_join()

    def start_and_join(self):
        call = self.ann.call()
        call.send("2")
        call.expect("Do You Still Want To Continue (y/N) ")
        call.send("y")
        call.expect("Command: ")
        call.send("8")
        self.assertEqual(call.finish(), 0)
        close(call)
        call = self.bob.call()
        call.send("4")
        call.expect("Game to join: ")
        call.send("1\r")
        call.expect("Do you still want to join this game? y/N")
        call.send("\r")
        call.expect("Game is initialized and ready to play!")
        call.send("k")
        call.expect("Command: ")
        call.send("8")
        self.assertEqual(call.finish(), 0)
        close(call)

    def path(self, name):
        return os.path.join(self.data, name)

    def into_the_turn(self, caller):
        call = caller.call()
        call.send("1")
        call.expect(" Select which game: ")
        call.send("1\r")
        selection = call.expect("Do you want to take your turn now? ")
        call.send("y")
        return call, selection

    def end_call(self, call, how):
        if how == "stdin end":
            call.hang_up()
        else:
            call.process.send_signal(signal.SIGTERM)
        self.assertEqual(call.finish(), 0, how)
        self.assertEqual(call.stderr(), b"", how)
        close(call)

    def test_the_roll_and_the_answer_hold_across_broken_off_visits(self):
        game_before = read(self.path("Vgame1.gam"))
        call, _ = self.into_the_turn(self.bob)
        call.expect("Would you like to challenge ANN LEE to double? (y/N)")
        call.send("y")
        board = call.expect(MOVE_PROMPT)
        dice = dice_on_screen(board)
        self.assertTrue(all(1 <= die <= 6 for die in dice), dice)
        self.end_call(call, "stdin end")
        self.assertEqual(read(self.path("Vgame1.gam")), game_before)
        self.assertTrue(os.path.exists(self.path("Vgame1.rol")))

        # Typing, at a refused line's message, on the help screen.
        visits = (("SIGTERM", "13-", "13-"), ("stdin end", "25-1\r", "Spike 25 does not exist in move 1"),
                  ("SIGTERM", "?\r", "Entering Moves:"))
        for how, keys, shown in visits:
            with self.subTest(how=how, keys=keys):
                call, _ = self.into_the_turn(self.bob)
                board = call.expect(MOVE_PROMPT)
                self.assertNotIn(b"challenge", board)
                self.assertEqual(dice_on_screen(board), dice)
                call.send(keys)
                call.expect(shown)
                self.end_call(call, how)
                self.assertEqual(read(self.path("Vgame1.gam")), game_before)

        call, _ = self.into_the_turn(self.bob)
        board = call.expect(MOVE_PROMPT)
        self.assertNotIn(b"challenge", board)
        self.assertEqual(dice_on_screen(board), dice)
        picked = subprocess.run([PICK_LINE, self.path("Vgame1.gam"), "BOB RAY", str(dice[0]), str(dice[1])],
                                capture_output=True, check=True, timeout=30).stdout.decode().strip()
        if picked:
            call.send(picked + "\r")
            call.expect("Hit any key...")
        else:
            call.expect("Sorry but you have no move!")
        call.send("k")
        call.expect("Command: ")
        call.send("8")
        self.assertEqual(call.finish(), 0)
        close(call)

        lines = read(self.path("Vgame1.gam")).decode("cp437").split("\r\n")
        self.assertEqual(lines[2], "ANN LEE")
        self.assertEqual(lines[5:7], ["1", "True"], "the challenge made before the roll")
        self.assertFalse(os.path.exists(self.path("Vgame1.rol")))
        today = datetime.date.today()
        high, low = max(dice), min(dice)
        self.assertEqual(read(self.path("Vgame1.his")).decode("cp437"), "%d/%d/%d O %d-%d %s challenged\r\n" %
                         (today.month, today.day, today.year, high, low, picked or "none"))

        # Ann sees Bob's turn below the board, and the question still on screen.
        call, selection = self.into_the_turn(self.ann)
        told = "Last turn: BOB RAY rolled %d-%d and " % (high, low)
        told += "moved %s." % picked if picked else "had no move."
        self.assertIn(told.encode("cp437") + b"\r\n", selection)
        shown = selection[selection.rfind(b"\x0c"):]
        self.assertLessEqual(shown.count(b"\r\n"), 21, "the question within the 23 lines")
        self.assertNotIn(b"<More>", selection)
        call.expect("has challenged the double.  Do you accept? (y/N)")
        self.end_call(call, "stdin end")

    def test_side_files_left_under_a_number_never_reach_a_new_game_of_that_number(self):
        # Bob breaks off his first turn: game 1 has a kept roll for the game
        # file as it is after the join.
        call, _ = self.into_the_turn(self.bob)
        call.expect("Would you like to challenge ANN LEE to double? (y/N)")
        call.send("n")
        call.expect(MOVE_PROMPT)
        self.end_call(call, "stdin end")
        joined = read(self.path("Vgame1.gam"))
        kept_roll = read(self.path("Vgame1.rol"))
        # The game goes the way an older door or a restored backup leaves it:
        # its game file and its number gone, its history and kept roll left.
        os.remove(self.path("Vgame1.gam"))
        with open(self.path("Vellgame.gam"), "wb") as f:
            f.write(b"0\r\nend\r\n")
        with open(self.path("Vgame1.his"), "wb") as f:
            f.write(b"1/1/2000 O 6-5 24-18 18-13\r\n")
        with open(self.path("Vgame1.rol"), "wb") as f:
            f.write(kept_roll)
        # The same two players start and join game 1 again the same day: the
        # new game file is byte for byte the old one.
        self.start_and_join()
        self.assertEqual(read(self.path("Vgame1.gam")), joined)
        self.assertFalse(os.path.exists(self.path("Vgame1.his")))
        self.assertFalse(os.path.exists(self.path("Vgame1.rol")))
        call, selection = self.into_the_turn(self.bob)
        self.assertNotIn(b"Last turn:", selection)
        call.expect("Would you like to challenge ANN LEE to double? (y/N)")
        self.end_call(call, "stdin end")


if __name__ == "__main__":
    unittest.main(verbosity=2)
