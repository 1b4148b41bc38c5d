#!/usr/bin/python3
"""The sysop's bulletin command as cron runs it: `vellgame --bulletin DIR`
in the data directory writes VScores.ans and VScores.asc into DIR and
nothing else anywhere, also while a caller is in the door on another node;
a bad directory or score file is the run-time error on standard error.

Env: VELLGAME, VELL_DATA."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_call import DoorCall, make_data_dir, snapshot, write_door_sys  # noqa: E402

VELLGAME = os.environ["VELLGAME"]
TITLE = b"                                Backgammon Scores"


def bulletin(data, directory, *extra):
    return subprocess.run([VELLGAME, "--bulletin", directory, *extra], cwd=data, capture_output=True,
                          timeout=30, stdin=subprocess.DEVNULL, start_new_session=True)


class Bulletin(unittest.TestCase):
    def setUp(self):
        self.data = make_data_dir(scores=("DRAVENHOLT", "100", "MARY SMITH", "12"))
        self.out = tempfile.mkdtemp(prefix="vell-bulletins-")

    def tearDown(self):
        shutil.rmtree(self.data, ignore_errors=True)
        shutil.rmtree(self.out, ignore_errors=True)

    def test_writes_both_files_and_nothing_else(self):
        before = snapshot(self.data)
        with open(os.path.join(self.out, "VScores.asc"), "wb") as old:
            old.write(b"an old and much longer bulletin\r\n" * 100)
        result = bulletin(self.data, self.out)
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, b"", b""))
        self.assertEqual(sorted(os.listdir(self.out)), ["VScores.ans", "VScores.asc"])
        self.assertEqual(snapshot(self.data), before)
        files = snapshot(self.out)
        text = files["VScores.asc"]
        self.assertEqual(text.split(b"\r\n"), [TITLE, b"", b"DRAVENHOLT" + b" " * 22 + b"100",
                                                b"MARY SMITH" + b" " * 23 + b"12", b""])
        self.assertTrue(all(32 <= byte <= 126 or byte in b"\r\n" for byte in text))
        ansi = files["VScores.ans"]
        self.assertTrue(ansi.startswith(b"\x1b[1;33m" + TITLE + b"\r\n"), ansi[:80])
        self.assertIn(b"\x1b[1;32mMARY SMITH", ansi)
        self.assertTrue(ansi.endswith(b"\x1b[0m"))

    def test_runs_while_a_caller_is_in_the_door(self):
        node = tempfile.mkdtemp(prefix="vell-node-")
        self.addCleanup(shutil.rmtree, node, ignore_errors=True)
        call = DoorCall(self.data, write_door_sys(node, "Mary Smith"))
        call.expect("Hit Any Key...")
        call.send("k")
        call.expect("Command: ")
        result = bulletin(self.data, self.out)
        self.assertEqual(result.returncode, 0, result.stderr)
        call.send("8")
        self.assertEqual(call.finish(), 0)
        self.assertIn(b"MARY SMITH", snapshot(self.out)["VScores.asc"])

    def test_failures_are_reported_with_their_exit_codes(self):
        cases = [
            ("missing directory", lambda: os.path.join(self.out, "missing"), None, 2, b" does not exist\n"),
            ("missing score file", lambda: self.out, "Vellgame.sco", 2, b"Runtime error 2"),
            ("damaged score file", lambda: self.out, b"DRAVENHOLT\r\nlots\r\n", 106, b"Runtime error 106"),
        ]
        for name, directory, change, code, message in cases:
            with self.subTest(name):
                data = make_data_dir()
                self.addCleanup(shutil.rmtree, data, ignore_errors=True)
                if isinstance(change, str):
                    os.remove(os.path.join(data, change))
                elif change is not None:
                    with open(os.path.join(data, "Vellgame.sco"), "wb") as f:
                        f.write(change)
                result = bulletin(data, directory())
                self.assertEqual(result.returncode, code, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertEqual(result.stdout, b"")

    def test_the_option_needs_a_directory(self):
        result = subprocess.run([VELLGAME, "--bulletin"], cwd=self.data, capture_output=True, timeout=30,
                                stdin=subprocess.DEVNULL)
        self.assertEqual(result.returncode, 2)
        self.assertIn(b'"--bulletin" needs a value', result.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
