"""The door stopped (SIGKILL) at every step of every kind of change, and on
a full disk. Each kind of change (starting, joining, a turn, a win, killing
a game, the maintenance pass) runs once whole, to learn its steps (every
open for writing, write, flush of a file or of the directory, rename and
erasure) and its result; then once stopped before each step. Every data
file is afterwards the old one or the new one, whole and readable; then
another caller gets the menu, and once it has run the files hold all of the
change or none of it: the index lists exactly the games that have a file,
no journal is left, and a change left undone runs again to the end with the
files of a whole run. On a full disk the door ends with run-time error 101
("Runtime error 101" on standard error, exit code 101) and leaves the old
files intact, or a journal that the next run finishes. The faults come from a preloaded library (fault_shim.cpp), so
no privileges are needed; a real full tmpfs is tried too when mounting is
permitted."""

import datetime
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_call import VELLGAME, make_data_dir, snapshot, write_door_sys  # noqa: E402
from soak_caller import START_POSITION, game_lines, write_file  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
DATA_NAMES = ("vellgame.gam", "vellgame.sco")
ANN, BOB = "ANN LEE", "BOB RAY"
TODAY = "%d/%d/%d" % (datetime.date.today().month, datetime.date.today().day, datetime.date.today().year)


def build_shim():
    """Builds the fault library with the system's C++ compiler; None when
    there is none."""
    compiler = os.environ.get("CXX") or shutil.which("c++") or shutil.which("g++") or shutil.which("clang++")
    if not compiler:
        return None
    folder = tempfile.mkdtemp(prefix="vell-fault-shim-")
    library = os.path.join(folder, "fault_shim.so")
    subprocess.run([compiler, "-std=c++17", "-shared", "-fPIC", "-O1", "-U_FORTIFY_SOURCE", "-o", library,
                    os.path.join(HERE, "fault_shim.cpp"), "-ldl"], check=True)
    return library


def blocked_entry_spikes():
    """X has a piece on the bar and O holds all six spikes where it could enter."""
    spikes = ["0.0"] * 24
    for spike in range(6):
        spikes[spike] = "2.2"
    spikes[6] = "2.3"
    spikes[19] = "1.14"
    return spikes


def one_piece_from_home():
    """X's last piece stands on 24: any roll bears it off and wins."""
    spikes = ["0.0"] * 24
    spikes[23] = "1.1"
    spikes[0] = "2.15"
    return spikes


# Each kind of change: the data it starts from (game files, and side files
# that it must erase with a game), the caller (None for the maintenance
# pass) and the keys the caller types, all typed ahead; for a turn, also the
# keys once its roll is kept (no challenge question then).
SCENARIOS = {
    "start": {"games": {}, "caller": ANN, "keys": "k2y8", "side": {"Vgame1.his": ["1/1/1990 X 6-5 none"]}},
    "join": {"games": {1: game_lines("False", TODAY, "", ANN, "")}, "caller": BOB, "keys": "k41\ryk8"},
    "turn": {"games": {1: game_lines("False", TODAY, ANN, ANN, BOB, bars=(1, 0), spikes=blocked_entry_spikes())},
             "caller": ANN, "keys": "k11\rynk8", "kept_keys": "k11\ryk8"},
    "win": {"games": {1: game_lines("False", TODAY, ANN, ANN, BOB, homes=(14, 0), spikes=one_piece_from_home())},
            "caller": ANN, "keys": "k11\ryn24-h\rk8", "kept_keys": "k11\ry24-h\rk8"},
    "kill": {"games": {1: game_lines("False", TODAY, "", ANN, ""), 2: game_lines("False", TODAY, "", BOB, "")},
             "caller": ANN, "keys": "k31\r8", "side": {"Vgame1.his": ["junk"], "Vgame2.his": ["junk"]}},
    "maintenance": {"games": {1: game_lines("False", "1/1/1990", "", ANN, ""),
                              2: game_lines("False", "1/1/1990", BOB, ANN, BOB, spikes=START_POSITION),
                              3: game_lines("False", TODAY, ANN, ANN, BOB, spikes=START_POSITION)},
                    "caller": None, "keys": "",
                    # Game 9's file and game 4's roll no index lists: left by an older door.
                    "side": {"Vgame2.his": ["junk"], "Vgame3.his": ["junk"], "Vgame4.rol": ["junk"],
                             "Vgame9.gam": game_lines("False", TODAY, "", BOB, "")}},
}


class Faults(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.shim = build_shim()
        if cls.shim is None:
            raise unittest.SkipTest("no C++ compiler to build the fault library")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(os.path.dirname(cls.shim), ignore_errors=True)

    def setUp(self):
        self.folders = []

    def tearDown(self):
        if not getattr(self, "keep", False):
            for folder in self.folders:
                shutil.rmtree(folder, ignore_errors=True)

    # -- running the door

    def prepare(self, name, folder=None):
        scenario = SCENARIOS[name]
        numbers = sorted(scenario["games"])
        data = make_data_dir(index=["3"] + [str(n) for n in numbers] + ["end"],
                             scores=["DRAVENHOLT", "100", BOB, "5", ANN, "2"])
        if folder is not None:
            for entry in os.listdir(data):
                shutil.copy(os.path.join(data, entry), folder)
            shutil.rmtree(data)
            data = folder
        else:
            self.folders.append(data)
        for number, lines in scenario["games"].items():
            write_file(data, "Vgame%d.gam" % number, lines)
        for name, lines in scenario.get("side", {}).items():
            write_file(data, name, lines)
        for caller in (ANN, BOB):
            node = os.path.join(data, "node-" + caller.split()[0].lower())
            os.mkdir(node)
            write_door_sys(node, caller.title())
        return data

    def run_door(self, data, caller, keys, faults=None, kill_after=None):
        env = dict(os.environ)
        env["LD_PRELOAD"] = self.shim
        # A sanitized door: its runtime need not come first in the list.
        env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"
        env.update(faults or {})
        if caller is None:
            args, stdin = [VELLGAME, "/M"], subprocess.DEVNULL
        else:
            args, stdin = [VELLGAME, "/D" + os.path.join(data, "node-" + caller.split()[0].lower(), "DOOR.SYS")], subprocess.PIPE
        process = subprocess.Popen(args, cwd=data, env=env, stdin=stdin, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE)
        if kill_after is not None:
            time.sleep(kill_after)
            process.send_signal(signal.SIGKILL)
        try:
            out, err = process.communicate(keys.encode("cp437") if caller else None, timeout=60)
        except BrokenPipeError:
            out, err = process.communicate(timeout=60)
        return process.returncode, out, err

    def steps_of(self, name):
        """Runs the operation whole: its steps and the files it leaves."""
        data = self.prepare(name)
        log = os.path.join(tempfile.mkdtemp(prefix="vell-fault-log-"), "steps")
        self.folders.append(os.path.dirname(log))
        scenario = SCENARIOS[name]
        code, out, err = self.run_door(data, scenario["caller"], scenario["keys"], {"VELL_FAULT_LOG": log})
        self.assertEqual((code, err), (0, b""), out[-400:])
        if scenario["caller"] is None:
            # Games 1 and 2 are too old and game 9 no index lists; game 2's
            # history and game 4's roll go with them.
            self.assertIn(b"Maintenance: 1 game kept, 3 games removed, 2 side files removed\n", out)
        with open(log) as f:
            steps = f.read().splitlines()
        return steps, self.data_files(data)

    def data_files(self, data):
        """The data files by lower-case name: the index, the scores, the games
        and their histories. A history stands as its number of lines (its
        dice differ from run to run); a kept roll is left out, because a turn
        keeps its roll on its own before it ends."""
        files = {}
        for name, content in snapshot(data).items():
            name = name.lower()
            if name.endswith(".his") and name.startswith("vgame"):
                files[name] = b"%d lines" % content.count(b"\r\n")
            elif name in DATA_NAMES or (name.startswith("vgame") and name.endswith(".gam")):
                files[name] = content
        return files

    # -- what must hold after a stop

    def assert_old_or_new(self, data, old, new, context):
        now = self.data_files(data)
        for name in set(old) | set(new) | set(now):
            states = {old.get(name), new.get(name)}
            self.assertIn(now.get(name), states, "%s: %s is neither the old nor the new file" % (context, name))

    def assert_all_or_nothing(self, data, name, old, new, context):
        """Once another caller has run: the files of before the change or of
        after it, each whole, no journal left, and the index listing exactly
        the games that have a file."""
        other = BOB if SCENARIOS[name]["caller"] == ANN else ANN
        code, out, err = self.run_door(data, other, "k8")
        self.assertEqual((code, err), (0, b""), "%s: the next caller did not get the menu: %r" % (context, out[-300:]))
        self.assertIn(b"Command: ", out, context)
        now = self.data_files(data)
        self.assertIn(now, (old, new), "%s: the files hold part of the change: %s" % (context, sorted(
            name for name in set(now) | set(old) | set(new) if now.get(name) not in (old.get(name), new.get(name)))))
        names = [name.lower() for name in os.listdir(data)]
        self.assertNotIn("vellgame.jnl", names, context)
        listed, unlisted = self.listing(now)
        self.assertLessEqual(listed, set(now), "%s: a listed game has no file" % context)
        # Only the maintenance pass starts from a game file that no index lists.
        self.assertLessEqual(unlisted, self.listing(old)[1], "%s: a game file that no index lists" % context)
        return now == old

    @staticmethod
    def listing(files):
        """The files of the games the index lists, and the game files it does not list."""
        index = files["vellgame.gam"].decode().split("\r\n")
        listed = {"vgame%s.gam" % line for line in index[1:index.index("end")]}
        return listed, {name for name in files if name.endswith(".gam") and name != "vellgame.gam"} - listed

    def assert_next_runs_work(self, data, name, context, old=None, new=None):
        """The operation runs again (and, when the stop left every file as it
        was, gives the files of a whole run); the maintenance pass runs. The
        caller who got the menu first is assert_all_or_nothing's."""
        untouched = old is not None and self.data_files(data) == old
        scenario = SCENARIOS[name]
        code, out, err = self.run_door(data, scenario["caller"], self.keys_now(data, scenario))
        self.assertEqual((code, err), (0, b""), "%s: the operation did not run again: %r" % (context, out[-300:]))
        if untouched:
            self.assertEqual(self.data_files(data), new, "%s: the operation run again gave other files" % context)
        code, out, err = self.run_door(data, None, "")
        self.assertEqual((code, err), (0, b""), "%s: the maintenance pass after it failed" % context)

    def keys_now(self, data, scenario):
        """The scenario's keys; a turn whose roll was kept before the stop
        asks no challenge question."""
        kept = any(name.lower() == "vgame1.rol" for name in os.listdir(data))
        return scenario["kept_keys"] if kept and "kept_keys" in scenario else scenario["keys"]

    # -- the runs

    def test_a_stop_at_any_step_of_any_change_leaves_all_of_it_or_none(self):
        for name in SCENARIOS:
            steps, new = self.steps_of(name)
            self.assertTrue(steps, name)
            old = self.data_files(self.prepare(name))
            changed = [n for n in set(old) | set(new) if old.get(n) != new.get(n)]
            if len(changed) > 1:
                self.assertIn("vellgame.jnl", " ".join(steps).lower(), "%s: no change through the journal" % name)
            for step in range(1, len(steps) + 1):
                context = "%s stopped before step %d (%s)" % (name, step, steps[step - 1])
                data = self.prepare(name)
                scenario = SCENARIOS[name]
                code, _, _ = self.run_door(data, scenario["caller"], scenario["keys"], {"VELL_FAULT_KILL": str(step)})
                self.assertEqual(code, -signal.SIGKILL, context)
                self.assert_old_or_new(data, old, new, context)
                undone = self.assert_all_or_nothing(data, name, old, new, context)
                self.assert_next_runs_work(data, name, context, old if undone else None, new)

    def test_a_stop_at_a_random_moment_leaves_whole_files(self):
        rng = random.Random(int(time.time()))
        for name in SCENARIOS:
            _, new = self.steps_of(name)
            old = self.data_files(self.prepare(name))
            scenario = SCENARIOS[name]
            for attempt in range(6):
                delay = rng.uniform(0.0, 0.03)
                context = "%s stopped after %.1f ms" % (name, delay * 1000)
                data = self.prepare(name)
                code, _, _ = self.run_door(data, scenario["caller"], scenario["keys"], kill_after=delay)
                self.assertIn(code, (0, -signal.SIGKILL), context)
                self.assert_old_or_new(data, old, new, context)
                undone = self.assert_all_or_nothing(data, name, old, new, context)
                self.assert_next_runs_work(data, name, context, old if undone else None, new)

    def test_leftover_temporaries_under_the_next_process_ids_block_nothing(self):
        """A stopped door leaves ".vell-<pid>-<n>.tmp"; a later door that gets
        the same process id must still write."""
        try:
            with open("/proc/sys/kernel/ns_last_pid") as f:
                last = int(f.read())
        except OSError:
            self.skipTest("this kernel does not tell the last process id")
        data = self.prepare("start")
        for pid in range(last + 1, last + 400):
            for n in range(3):
                with open(os.path.join(data, ".vell-%d-%d.tmp" % (pid, n)), "wb") as f:
                    f.write(b"0\r\n")
        code, out, err = self.run_door(data, ANN, SCENARIOS["start"]["keys"])
        self.assertEqual((code, err), (0, b""), out[-300:])
        self.assertTrue(os.path.exists(os.path.join(data, "Vgame1.gam")))

    def test_a_full_disk_is_run_time_error_101_with_the_old_file_intact(self):
        for name in SCENARIOS:
            steps, new = self.steps_of(name)
            writes = sum(1 for step in steps if step.split()[1] == "write")
            old = self.data_files(self.prepare(name))
            variants = [("the disk is full from write %d on" % n, {"VELL_FAULT_FULL": str(n)})
                        for n in range(1, writes + 1)]
            variants.append(("every flush to disk fails", {"VELL_FAULT_FSYNC": "1"}))
            for what, faults in variants:
                context = "%s: %s" % (name, what)
                data = self.prepare(name)
                scenario = SCENARIOS[name]
                code, _, err = self.run_door(data, scenario["caller"], scenario["keys"], faults)
                self.assertEqual(code, 101, context)
                self.assertTrue(err.startswith(b"Runtime error 101\r\n"), (context, err))
                self.assert_old_or_new(data, old, new, context)
                # The write that failed left no temporary file behind.
                self.assertEqual([n for n in os.listdir(data) if n.startswith(".vell-")], [], context)
                if "FULL" in str(faults) and faults.get("VELL_FAULT_FULL") == "1":
                    self.assertEqual(self.data_files(data), old, context)
                undone = self.assert_all_or_nothing(data, name, old, new, context)
                self.assert_next_runs_work(data, name, context, old if undone else None, new)

    def test_a_real_full_disk_is_run_time_error_101(self):
        """On a tmpfs filled to the last block, when this test may mount one."""
        mount_point = tempfile.mkdtemp(prefix="vell-fault-full-")
        self.folders.append(mount_point)
        if os.geteuid() != 0 or shutil.which("mount") is None:
            self.skipTest("mounting a small tmpfs needs root: the preloaded library covers the full disk")
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256k", "tmpfs", mount_point],
                                 capture_output=True)
        if mounted.returncode != 0:
            self.skipTest("mount is not permitted here (%s): the preloaded library covers the full disk"
                          % mounted.stderr.decode().strip())
        try:
            for name in ("start", "win", "maintenance"):
                for entry in os.listdir(mount_point):
                    path = os.path.join(mount_point, entry)
                    shutil.rmtree(path) if os.path.isdir(path) else os.remove(path)
                data = self.prepare(name, folder=mount_point)
                old = self.data_files(data)
                filler = os.open(os.path.join(data, "filler"), os.O_WRONLY | os.O_CREAT)
                try:
                    while os.write(filler, b"\0" * 512) > 0:
                        pass
                except OSError:
                    pass
                finally:
                    os.close(filler)
                scenario = SCENARIOS[name]
                code, _, err = self.run_door(data, scenario["caller"], scenario["keys"])
                self.assertEqual(code, 101, name)
                self.assertTrue(err.startswith(b"Runtime error 101\r\n"), (name, err))
                self.assertEqual(self.data_files(data), old, name)
        finally:
            subprocess.run(["umount", mount_point], capture_output=True)


if __name__ == "__main__":
    unittest.main(verbosity=2)
