#!/usr/bin/python3
"""The directories of `vellgame --backup DIR` and `--bulletin DIR` as a
sysop's cron line gives them: a DIR that is missing, no directory, not
writable, empty (an unset variable) or the data directory itself is refused
with one line that names it and exit code 2, before anything is read or
written; and both commands work in a data directory that their user can
only read (they only read it).

The runs that need a user other than the files' owner run as "nobody" when
the tests run as root, else as this user on files it made read-only.

Env: VELLGAME, VELL_DATA."""

import os
import pwd
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_call import make_data_dir, snapshot  # noqa: E402

VELLGAME = os.environ["VELLGAME"]
AS_ROOT = os.geteuid() == 0
OTHER_USER = "nobody" if AS_ROOT else pwd.getpwuid(os.geteuid()).pw_name
GAME = b"".join(line + b"\r\n" for line in
                [b"False", b"9/14/1992", b"", b"ANN SMITH", b"", b"1", b"False", b"0", b"0", b"0", b"0"])


def run(option, directory, data, other_user=False):
    extra = {"user": 65534, "group": 65534, "extra_groups": []} if other_user and AS_ROOT else {}
    return subprocess.run([VELLGAME, option, directory], cwd=data, capture_output=True, timeout=30,
                          stdin=subprocess.DEVNULL, start_new_session=True, **extra)


def give_to_other_user(path):
    os.chmod(path, 0o755)
    if AS_ROOT:
        os.chown(path, 65534, 65534)


class Directories(unittest.TestCase):
    def setUp(self):
        self.data = make_data_dir(index=("0", "3", "end"))
        with open(os.path.join(self.data, "Vgame3.gam"), "wb") as f:
            f.write(GAME)
        self.out = tempfile.mkdtemp(prefix="vell-out-")
        self.addCleanup(shutil.rmtree, self.out, ignore_errors=True)
        self.addCleanup(shutil.rmtree, self.data, ignore_errors=True)

    def test_a_directory_that_cannot_serve_is_one_line_and_exit_2(self):
        missing = os.path.join(self.out, "missing")
        a_file = os.path.join(self.out, "a-file")
        with open(a_file, "wb"):
            pass
        read_only = os.path.join(self.out, "read-only")
        os.mkdir(read_only, 0o555)
        os.chmod(self.out, 0o755)
        os.chmod(self.data, 0o755)
        cases = [
            ("--backup", missing, False, missing + " does not exist"),
            ("--bulletin", missing, False, missing + " does not exist"),
            ("--backup", a_file, False, a_file + " is not a directory"),
            ("--bulletin", read_only, True, read_only + " is not writable by " + OTHER_USER),
            ("--backup", read_only, True, read_only + " is not writable by " + OTHER_USER),
            ("--backup", "", False, "no directory given"),
            ("--bulletin", "", False, "no directory given"),
            ("--backup", ".", False, ". is the data directory; the copy goes into another one"),
            ("--backup", self.data, False, self.data + " is the data directory; the copy goes into another one"),
        ]
        before = snapshot(self.data)
        for option, directory, other_user, message in cases:
            with self.subTest(option=option, directory=directory):
                result = run(option, directory, self.data, other_user)
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (2, b"", ("vellgame %s: %s\n" % (option, message)).encode()))
        self.assertEqual(snapshot(self.data), before)
        self.assertEqual(os.listdir(read_only), [])

    def test_both_work_in_a_data_directory_they_can_only_read(self):
        for with_lock_file in (True, False):
            with self.subTest(with_lock_file=with_lock_file):
                data = make_data_dir(scores=("DRAVENHOLT", "100"))
                self.addCleanup(shutil.rmtree, data, ignore_errors=True)
                if with_lock_file:
                    open(os.path.join(data, "Vellgame.lck"), "wb").close()
                for name in os.listdir(data):
                    os.chmod(os.path.join(data, name), 0o444)
                os.chmod(data, 0o555)
                before = snapshot(data)
                for option in ("--backup", "--bulletin"):
                    out = tempfile.mkdtemp(prefix="vell-out-")
                    self.addCleanup(shutil.rmtree, out, ignore_errors=True)
                    give_to_other_user(out)
                    result = run(option, out, data, other_user=True)
                    self.assertEqual((result.returncode, result.stderr), (0, b""), option)
                    self.assertTrue(os.listdir(out), option)
                self.assertEqual(snapshot(data), before)
                self.assertEqual(os.path.exists(os.path.join(data, "Vellgame.lck")), with_lock_file)
                os.chmod(data, 0o755)


if __name__ == "__main__":
    unittest.main(verbosity=2)
