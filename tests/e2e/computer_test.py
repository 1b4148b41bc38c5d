"""Games against the computer with the built door: after the caller's turn
the computer's follows in a transaction of its own; the door stopped
(SIGKILL) at every step of the two leaves a game whose computer turn the next
door process plays, exactly once. With --computer-engine=gnubg and no gnubg
to be found, or a gnubg that answers nonsense, the computer still moves.
Without --computer the start screen's bytes are those of a door without it."""

import datetime
import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_call import VELLGAME, make_data_dir, snapshot, write_door_sys  # noqa: E402
from fault_test import blocked_entry_spikes, build_shim  # noqa: E402
from soak_caller import game_lines, write_file  # noqa: E402

# The computer as the games it plays name it: its name and a mark that no
# caller's name can hold.
ANN, COMPUTER = "ANN LEE", "THE COMPUTER\x7f"
TODAY = "%d/%d/%d" % (datetime.date.today().month, datetime.date.today().day, datetime.date.today().year)


# ANN takes her turn in game 1: the roll has no move, a key, back at the menu.
TURN_KEYS = "k11\rynkk8"


class ComputerGames(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.shim = build_shim()

    @classmethod
    def tearDownClass(cls):
        if cls.shim:
            shutil.rmtree(os.path.dirname(cls.shim), ignore_errors=True)

    def setUp(self):
        self.folders = []

    def tearDown(self):
        for folder in self.folders:
            shutil.rmtree(folder, ignore_errors=True)

    def prepare(self, turn=ANN):
        data = make_data_dir(index=["3", "1", "end"], scores=["DRAVENHOLT", "100"])
        self.folders.append(data)
        write_file(data, "Vgame1.gam", game_lines("False", TODAY, turn, ANN, COMPUTER, bars=(1, 0),
                                                  spikes=blocked_entry_spikes()))
        node = os.path.join(data, "node")
        os.mkdir(node)
        write_door_sys(node, ANN.title())
        return data

    def run_door(self, data, keys, options=("--computer",), env=None):
        args = [VELLGAME, *options, "/D" + os.path.join(data, "node", "DOOR.SYS")]
        process = subprocess.run(args, cwd=data, input=keys.encode("cp437"), capture_output=True, timeout=60,
                                 env=env)
        return process.returncode, process.stdout, process.stderr

    def game(self, data):
        with open(os.path.join(data, "Vgame1.gam"), "rb") as f:
            return f.read().decode("cp437").split("\r\n")

    def history(self, data):
        path = os.path.join(data, "Vgame1.his")
        if not os.path.exists(path):
            return []
        with open(path, "rb") as f:
            return [line for line in f.read().decode("cp437").split("\r\n") if line]

    def test_the_computer_moves_after_the_callers_turn(self):
        data = self.prepare()
        code, out, err = self.run_door(data, TURN_KEYS)
        self.assertEqual((code, err), (0, b""), out[-400:])
        self.assertIn(b"Last turn: THE COMPUTER rolled ", out)
        self.assertEqual(self.game(data)[2], ANN)
        sides = [line.split()[1] for line in self.history(data)]
        self.assertEqual(sides, ["X", "O"])

    def test_a_stop_at_any_step_leaves_the_computers_turn_to_be_played_once(self):
        if self.shim is None:
            self.skipTest("no C++ compiler to build the fault library")
        env = dict(os.environ, LD_PRELOAD=self.shim)
        env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"
        log_folder = tempfile.mkdtemp(prefix="vell-computer-log-")
        self.folders.append(log_folder)
        log = os.path.join(log_folder, "steps")
        code, out, err = self.run_door(self.prepare(), TURN_KEYS, env=dict(env, VELL_FAULT_LOG=log))
        self.assertEqual((code, err), (0, b""), out[-400:])
        with open(log) as f:
            steps = f.read().splitlines()
        between = 0
        original = self.game(self.prepare())
        for step in range(1, len(steps) + 1):
            context = "stopped before step %d (%s)" % (step, steps[step - 1])
            data = self.prepare()
            code, _, _ = self.run_door(data, TURN_KEYS, env=dict(env, VELL_FAULT_KILL=str(step)))
            self.assertEqual(code, -signal.SIGKILL, context)
            if self.game(data)[2] == COMPUTER:
                between += 1
            # The next door process: the caller at the menu, and out again.
            code, out, err = self.run_door(data, "k8")
            self.assertEqual((code, err), (0, b""), context)
            # Both turns, the computer's once, or neither (the caller's
            # transaction did not commit).
            sides = [line.split()[1] for line in self.history(data)]
            self.assertIn(sides, ([], ["X", "O"]), context)
            self.assertEqual(sides == [], self.game(data) == original, context)
            self.assertEqual(self.game(data)[2], ANN, context)
            # And the one after it plays nothing more.
            before = snapshot(data)
            code, _, _ = self.run_door(data, "k8")
            self.assertEqual(code, 0, context)
            self.assertEqual({k: v for k, v in snapshot(data).items() if k.lower().startswith("vgame1")},
                             {k: v for k, v in before.items() if k.lower().startswith("vgame1")}, context)
        # Some stop fell between the caller's transaction and the computer's.
        self.assertGreater(between, 0)

    def test_a_missing_or_wrong_gnubg_leaves_the_built_in_engine(self):
        folder = tempfile.mkdtemp(prefix="vell-fake-gnubg-")
        self.folders.append(folder)
        nonsense = os.path.join(folder, "gnubg")
        with open(nonsense, "w") as f:
            f.write("#!/bin/sh\ncat >/dev/null\necho '    1. Cubeful 2-ply    25/1 25/1   Eq.: +9'\n")
        os.chmod(nonsense, stat.S_IRWXU)
        empty = tempfile.mkdtemp(prefix="vell-no-gnubg-")
        self.folders.append(empty)
        for what, path in (("gnubg answers nonsense", folder),
                           ("no gnubg on the PATH (gnubg from /usr/games where installed)", empty)):
            data = self.prepare()
            env = dict(os.environ, PATH=path + ":/usr/bin:/bin")
            code, out, err = self.run_door(data, TURN_KEYS, ("--computer", "--computer-engine=gnubg"), env)
            self.assertEqual((code, err), (0, b""), what)
            self.assertIn(b"Last turn: THE COMPUTER rolled ", out, what)
            self.assertEqual(self.game(data)[2], ANN, what)

    def test_without_the_switch_the_door_is_as_before(self):
        data = self.prepare(turn=COMPUTER)
        before = snapshot(data)
        code, plain, err = self.run_door(data, "k2y8", options=())
        self.assertEqual((code, err), (0, b""))
        self.assertNotIn(b"COMPUTER?", plain)
        # The game waiting for the computer stays as it is; the new game waits for a caller.
        self.assertEqual(snapshot(data)["Vgame1.gam"], before["Vgame1.gam"])
        self.assertFalse(os.path.exists(os.path.join(data, "Vgame1.his")))
        self.assertEqual(len(self.game(data)), len(before["Vgame1.gam"].split(b"\r\n")))


if __name__ == "__main__":
    unittest.main()
