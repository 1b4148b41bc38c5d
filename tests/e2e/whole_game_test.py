"""Two callers play a whole game across separate door runs, as a BBS runs
the door: each run has its own DOOR.SYS and the caller on pipes, all against
one data directory. The test reads the dice from the screen, picks an
accepted line, and checks the game file after every turn, the index, the
finished count and the score file."""

import datetime
import os
import random
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_call import Caller, make_data_dir  # noqa: E402
from bbs_support import dice_on_screen  # noqa: E402

PICK_LINE = os.environ.get("VELL_PICK_LINE", "")


def read_lines(path):
    with open(path, "rb") as f:
        content = f.read()
    assert content.endswith(b"\r\n"), path
    return content.decode("cp437").split("\r\n")[:-1]


def pieces_of(lines, owner):
    """Pieces of one side on spikes, bar and home, from a game file."""
    bar, home = (int(lines[7]), int(lines[9])) if owner == 1 else (int(lines[8]), int(lines[10]))
    on_spikes = 0
    for line in lines[11:35]:
        who, count = (int(part) for part in line.split("."))
        assert (who == 0) == (count == 0), line
        if who == owner:
            on_spikes += count
    return on_spikes + bar + home






class WholeGame(unittest.TestCase):
    def setUp(self):
        self.data = make_data_dir()
        self.today = datetime.date.today()
        self.date_text = "%d/%d/%d" % (self.today.month, self.today.day, self.today.year)
        self.rng = random.Random(20261220)

    def tearDown(self):
        shutil.rmtree(self.data, ignore_errors=True)

    def game_lines(self):
        return read_lines(os.path.join(self.data, "Vgame1.gam"))

    def start_and_join(self, ann, bob):
        call = ann.call()
        call.send("2")
        call.expect("Do You Still Want To Continue (y/N) ")
        call.send("y")
        call.expect("Sorting Game Database.....")
        call.expect("Command: ")
        call.send("8")
        self.assertEqual(call.finish(), 0)
        self.assertEqual(read_lines(os.path.join(self.data, "Vellgame.gam")), ["0", "1", "end"])
        self.assertEqual(self.game_lines(), ["False", self.date_text, "", ann.name, "", "1", "False",
                                             "0", "0", "0", "0"])

        call = bob.call()
        call.send("4")
        self.assertIn(b"Games you can join: \x1b[1;36m 1\r\n", call.expect("Game to join: "))
        call.send("1\r")
        call.expect("Your opponent will be ")
        call.expect("Do you still want to join this game? y/N")
        call.send("\r")
        call.expect("Game is initialized and ready to play!")
        call.send("k")
        menu = call.expect("Command: ")
        self.assertIn(b"It Is Your Turn In:        \x1b[1;36m  1\r\n", menu)
        call.send("8")
        self.assertEqual(call.finish(), 0)
        lines = self.game_lines()
        self.assertEqual(lines[2:5], [bob.name, ann.name, bob.name])
        self.assertEqual(len(lines), 35)

    def take_turn(self, caller, opponent, turn_number):
        before = self.game_lines()
        call = caller.call()
        call.send("1")
        call.expect(" Select which game: ")
        call.send("1\r")
        call.expect("Do you want to take your turn now? ")
        call.send("y")
        cube = int(before[5])
        if before[6] == "True" and cube <= 32:
            call.expect(" has challenged the double.  Do you accept? (y/N)")
            accept = self.rng.random() < 0.5
            call.send("y" if accept else "n")
            if accept:
                cube *= 2
        if cube >= 33:
            call.expect("  Hit any key to continue")
            call.send("k")
            offered = before[6] == "True" and int(before[5]) == cube
        else:
            call.expect("Would you like to challenge %s to double? (y/N)" % opponent.name)
            offered = self.rng.random() < 0.3
            call.send("y" if offered else "n")
        screen = call.expect("Hollerwick BBS Backgammon")
        screen += call.expect("Player O is ")
        die1, die2 = dice_on_screen(screen)
        self.assertTrue(1 <= die1 <= die2 <= 6, (die1, die2))
        picked = subprocess.run([PICK_LINE, os.path.join(self.data, "Vgame1.gam"), caller.name, str(die1),
                                 str(die2)], capture_output=True, check=True).stdout.decode().strip()
        won = False
        if not picked:
            call.expect("Sorry but you have no move!")
            call.send("k")
        else:
            call.expect("Please enter your move (or '?' for help): ")
            if turn_number % 7 == 3:
                call.send("25-1\r")
                call.expect("Spike 25 does not exist in move 1")
                call.send("k")
                call.expect("Please enter your move (or '?' for help): ")
            call.send(picked + "\r")
            tail = call.expect("Hit any key...")
            won = b"Just a second while I write you score and sort the score file!" in tail
            call.send("k")
        call.expect("Command: ")
        call.send("8")
        self.assertEqual(call.finish(), 0)

        after = self.game_lines()
        self.assertEqual(len(after), 35)
        self.assertEqual(after[1], self.date_text)
        self.assertEqual(pieces_of(after, 1), 15)
        self.assertEqual(pieces_of(after, 2), 15)
        self.assertEqual(int(after[5]), cube)
        if won:
            self.assertEqual(after[0], "True")
            self.assertEqual(after[2], "")
        else:
            self.assertEqual(after[0], "False")
            self.assertEqual(after[2], opponent.name)
            self.assertEqual(after[6], "True" if offered else "False")
        if not picked:
            self.assertEqual(after[7:], before[7:])
        return won, cube, after

    def test_two_callers_play_a_game_from_start_to_win(self):
        ann, bob = Caller(self.data, "Ann Lee"), Caller(self.data, "Bob Ray")
        self.start_and_join(ann, bob)
        players = {ann.name: ann, bob.name: bob}
        for turn_number in range(1, 400):
            mover = players[self.game_lines()[2]]
            opponent = bob if mover is ann else ann
            won, cube, final = self.take_turn(mover, opponent, turn_number)
            if won:
                break
        else:
            self.fail("no winner after 400 turns")
        self.assertEqual(read_lines(os.path.join(self.data, "Vellgame.gam")), ["1", "1", "end"])
        loser_home = int(final[10]) if mover is ann else int(final[9])
        loser_bar = int(final[8]) if mover is ann else int(final[7])
        factor = 1 if loser_home > 0 else (3 if loser_bar > 0 else 2)
        scores = read_lines(os.path.join(self.data, "Vellgame.sco"))
        entries = list(zip(scores[0::2], scores[1::2]))
        self.assertIn((mover.name, str(cube * factor)), entries)
        self.assertIn(("DRAVENHOLT", "100"), entries)
        self.assertEqual([int(score) for _, score in entries],
                         sorted((int(score) for _, score in entries), reverse=True))
        print("\n%s won after %d turns, cube %d, %d points" % (mover.name, turn_number, cube, cube * factor))

        # The finished game can be looked at but not played.
        call = ann.call()
        call.send("1")
        call.expect(" Select which game: ")
        call.send("1\r")
        call.expect("Hit any key to continue...")
        call.send("k8")
        self.assertEqual(call.finish(), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
