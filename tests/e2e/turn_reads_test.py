"""How often one caller's turn reads the game file and takes the lock, seen
with strace: from the selection of the game to the menu after the turn, the
game file is opened at most three times (at the selection, at the check for
a kept roll, at the end of the turn's re-check) and the lock taken at most
three times; with --computer the computer's turn that follows, played on the
game as the caller's turn saved it, adds one re-check and one lock. Each figure is the call with the turn less a call
that only logs on and quits, and is printed for the README."""

import datetime
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_call import VELLGAME, make_data_dir, write_door_sys  # noqa: E402
from fault_test import blocked_entry_spikes  # noqa: E402
from soak_caller import game_lines, write_file  # noqa: E402

# The computer as the games it plays name it: its name and the mark DEL.
ANN, BOB, COMPUTER = "ANN LEE", "BOB RAY", "THE COMPUTER\x7f"
TODAY = "%d/%d/%d" % (datetime.date.today().month, datetime.date.today().day, datetime.date.today().year)

# Log on, the menu, quit.
LOG_ON_KEYS = "k8"
# ANN takes her turn in game 1: the roll has no move, a key, back at the menu.
TURN_KEYS = "k11\rynkk8"

# An open of the game file by any name form; a lock taken (shared or
# exclusive) by fcntl or by flock.
GAME_OPEN = re.compile(r'open(at)?\(.*"(\./)?Vgame1\.gam"')
LOCK = re.compile(r"fcntl\(\d+, F_(OFD_)?SETLKW?, \{l_type=F_(RD|WR)LCK|flock\(\d+, LOCK_(SH|EX)")


def counts(log):
    opens = locks = 0
    with open(log, errors="replace") as f:
        for line in f:
            opens += bool(GAME_OPEN.search(line))
            locks += bool(LOCK.search(line))
    return opens, locks


class TurnReads(unittest.TestCase):
    def setUp(self):
        if shutil.which("strace") is None:
            self.skipTest("strace is not installed")
        self.folders = []

    def tearDown(self):
        for folder in self.folders:
            shutil.rmtree(folder, ignore_errors=True)

    def prepare(self, opponent):
        data = make_data_dir(index=["3", "1", "end"], scores=["DRAVENHOLT", "100"])
        self.folders.append(data)
        write_file(data, "Vgame1.gam", game_lines("False", TODAY, ANN, ANN, opponent, bars=(1, 0),
                                                  spikes=blocked_entry_spikes()))
        node = os.path.join(data, "node")
        os.mkdir(node)
        write_door_sys(node, ANN.title())
        return data

    def traced(self, data, keys, options):
        out = tempfile.mkdtemp(prefix="vell-strace-")
        self.folders.append(out)
        log = os.path.join(out, "strace")
        args = ["strace", "-f", "-qq", "-e", "trace=open,openat,fcntl,flock", "-o", log,
                VELLGAME, *options, "/D" + os.path.join(data, "node", "DOOR.SYS")]
        # No leak check under strace in a sanitized build.
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
        process = subprocess.run(args, cwd=data, input=keys.encode("cp437"), capture_output=True, timeout=60,
                                 env=env)
        self.assertEqual(process.returncode, 0, process.stdout[-400:])
        return counts(log)

    def turn_figures(self, opponent, options, turns):
        data = self.prepare(opponent)
        log_on = self.traced(data, LOG_ON_KEYS, options)
        turn = self.traced(data, TURN_KEYS, options)
        with open(os.path.join(data, "Vgame1.his"), "rb") as f:
            self.assertEqual(len(f.read().split(b"\r\n")) - 1, turns, "the turns were taken")
        return turn[0] - log_on[0], turn[1] - log_on[1]

    def test_a_callers_turn_reads_the_game_file_and_locks_at_most_three_times(self):
        opens, locks = self.turn_figures(BOB, (), 1)
        print("caller's turn: %d opens of the game file, %d locks" % (opens, locks), file=sys.stderr)
        self.assertLessEqual(opens, 3)
        self.assertLessEqual(locks, 3)

    def test_the_computers_turn_after_it_adds_one_check_and_one_lock(self):
        opens, locks = self.turn_figures(COMPUTER, ("--computer",), 2)
        print("caller's turn and the computer's: %d opens of the game file, %d locks" % (opens, locks),
              file=sys.stderr)
        self.assertLessEqual(opens, 4)
        self.assertLessEqual(locks, 4)


if __name__ == "__main__":
    unittest.main()
