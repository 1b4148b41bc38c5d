#!/usr/bin/python3
"""The sysop's copy of the data directory: `vellgame --backup DIR` in the
data directory copies the door's files into DIR, also while a caller is in
the door on another node, and the copy serves a door as the original does.

Env: VELLGAME, VELL_DATA."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_call import DoorCall, make_data_dir, snapshot, write_door_sys  # noqa: E402
from fault_test import build_shim  # noqa: E402

VELLGAME = os.environ["VELLGAME"]
GAME = b"".join(line + b"\r\n" for line in
                [b"False", b"9/14/1992", b"", b"ANN SMITH", b"", b"1", b"False", b"0", b"0", b"0", b"0"])


class Backup(unittest.TestCase):
    def setUp(self):
        self.data = make_data_dir(index=("0", "3", "end"))
        with open(os.path.join(self.data, "Vgame3.gam"), "wb") as f:
            f.write(GAME)
        self.copy = tempfile.mkdtemp(prefix="vell-backup-")
        self.node = tempfile.mkdtemp(prefix="vell-node-")

    def tearDown(self):
        for path in (self.data, self.copy, self.node):
            shutil.rmtree(path, ignore_errors=True)

    def backup(self, env=None):
        return subprocess.run([VELLGAME, "--backup", self.copy], cwd=self.data, capture_output=True, timeout=30,
                              stdin=subprocess.DEVNULL, start_new_session=True, env=env)

    def test_copies_the_doors_files_while_a_caller_plays(self):
        call = DoorCall(self.data, write_door_sys(self.node, "Bob Jones"))
        call.expect("Hit Any Key...")
        call.send("k")
        call.expect("Command: ")
        result = self.backup()
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, b"", b""))
        call.send("8")
        self.assertEqual(call.finish(), 0)
        # The lock file holds no data: it is not copied.
        kept = {name: content for name, content in snapshot(self.data).items() if name != "Vellgame.lck"}
        self.assertEqual(snapshot(self.copy), kept)

    def test_the_copy_serves_the_door(self):
        self.assertEqual(self.backup().returncode, 0)
        call = DoorCall(self.copy, write_door_sys(self.node, "Bob Jones"))
        call.expect("Hit Any Key...")
        call.send("k")
        menu = call.expect("Command: ")
        self.assertIn(b"3", menu.split(b"Games Needing More Players:", 1)[1].split(b"\r\n", 1)[0])
        call.send("8")
        self.assertEqual(call.finish(), 0)

    def test_a_missing_directory_is_one_line_naming_it(self):
        shutil.rmtree(self.copy)
        result = self.backup()
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stderr, b"vellgame --backup: %s does not exist\n" % self.copy.encode())

    def test_a_copy_stopped_by_a_full_disk_leaves_the_old_copy_whole(self):
        shim = build_shim()
        if shim is None:
            self.skipTest("no C++ compiler to build the fault library")
        self.addCleanup(shutil.rmtree, os.path.dirname(shim), ignore_errors=True)
        self.assertEqual(self.backup().returncode, 0)
        old = snapshot(self.copy)
        with open(os.path.join(self.data, "Vellgame.sco"), "wb") as f:
            f.write(b"DRAVENHOLT\r\n200\r\n")
        os.remove(os.path.join(self.data, "Vgame3.gam"))
        env = dict(os.environ, LD_PRELOAD=shim, VELL_FAULT_FULL="4")
        env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"
        result = self.backup(env)
        self.assertEqual(result.returncode, 2, result.stderr)
        self.assertRegex(result.stderr.decode(), r"^vellgame --backup: \S+: not copied \(No space left on device\); "
                         r"the copy in %s is as it was\n$" % self.copy)
        self.assertEqual(sorted(os.listdir(self.copy)), sorted(old))
        self.assertEqual(snapshot(self.copy), old)
        # Once there is room, the next copy is the new one.
        self.assertEqual(self.backup().returncode, 0)
        self.assertEqual(snapshot(self.copy), {name: content for name, content in snapshot(self.data).items()})


if __name__ == "__main__":
    unittest.main(verbosity=2)
