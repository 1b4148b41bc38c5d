#!/usr/bin/python3
"""The launcher vellgame-door, as a BBS that cannot set a working directory
calls it: it runs the door beside it in the data directory with the drop
file, the node and the switches; a data directory that lacks the door's
files gets a message that names them (and vellsetup) and exit status 2,
and the door is not started.

Env: VELLGAME (the built door; the launcher is copied beside it), VELL_DATA."""

import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_call import DoorCall, crlf, make_data_dir, write_door_sys  # noqa: E402

VELLGAME = pathlib.Path(os.environ["VELLGAME"])
LAUNCHER = VELLGAME.parent / "vellgame-door"
SCORE = re.compile(rb"Your Score is: +(?:\x1b\[[0-9;]*m)*(\d+)")


def launcher_call(arguments, cwd):
    return DoorCall(cwd, None, command=[str(LAUNCHER), *arguments])


def run_launcher(arguments, cwd):
    return subprocess.run([str(LAUNCHER), *arguments], cwd=cwd, capture_output=True, timeout=30,
                          stdin=subprocess.DEVNULL)


class Launcher(unittest.TestCase):
    def setUp(self):
        self.data = make_data_dir(scores=("DRAVENHOLT", "100", "MARTA KOWALSKI", "42"))
        self.bbs = tempfile.mkdtemp(prefix="vell-bbs-")
        os.mkdir(os.path.join(self.bbs, "node3"))
        write_door_sys(os.path.join(self.bbs, "node3"), "Marta Kowalski", node=3)

    def tearDown(self):
        shutil.rmtree(self.data, ignore_errors=True)
        shutil.rmtree(self.bbs, ignore_errors=True)

    def test_runs_the_door_in_the_data_directory_with_drop_file_node_and_switches(self):
        # The drop file relative to where the BBS starts the launcher.
        call = launcher_call([self.data, "node3/DOOR.SYS", "3", "/T45"], cwd=self.bbs)
        call.expect("Hit Any Key...")
        pid = call.process.pid
        self.assertEqual(os.readlink(f"/proc/{pid}/cwd"), os.path.realpath(self.data))
        command_line = pathlib.Path(f"/proc/{pid}/cmdline").read_bytes().split(b"\0")[:-1]
        self.assertEqual(command_line, [str(VELLGAME).encode(), f"/D{self.bbs}/node3/DOOR.SYS".encode(), b"/N3",
                                        b"/T45"])
        call.send("k")
        menu = call.expect("Command: ")
        # The score file of the data directory, for the drop file's caller.
        self.assertEqual(SCORE.search(menu).group(1), b"42")
        call.send("8")
        self.assertEqual(call.finish(), 0)

    def test_switches_without_a_node(self):
        call = launcher_call([self.data, os.path.join(self.bbs, "node3/DOOR.SYS"), "/R"], cwd="/")
        call.expect("Hit Any Key...")
        command_line = pathlib.Path(f"/proc/{call.process.pid}/cmdline").read_bytes().split(b"\0")[:-1]
        self.assertEqual(command_line[1:], [f"/D{self.bbs}/node3/DOOR.SYS".encode(), b"/R"])
        call.send("k8")
        self.assertEqual(call.finish(), 0)

    def test_file_names_in_any_letter_case_serve(self):
        for name in os.listdir(self.data):
            os.rename(os.path.join(self.data, name), os.path.join(self.data, name.lower()))
        call = launcher_call([self.data, "node3/DOOR.SYS", "3"], cwd=self.bbs)
        call.expect("Hit Any Key...")
        call.send("k8")
        self.assertEqual(call.finish(), 0)

    def test_the_data_directory_is_the_one_named_whatever_the_shell_makes_of_its_name(self):
        # cd would take a CDPATH entry, OLDPWD for "-" and HOME for "-P", and
        # print the path to the caller's screen.
        decoy = make_data_dir(scores=("MARTA KOWALSKI", "7"))
        self.addCleanup(shutil.rmtree, decoy, ignore_errors=True)
        decoy_parent = tempfile.mkdtemp(prefix="vell-cdpath-")
        self.addCleanup(shutil.rmtree, decoy_parent, ignore_errors=True)
        cases = [
            ("a CDPATH entry with a directory of that name", "data", {"CDPATH": decoy_parent}),
            ("a directory named -", "-", {"OLDPWD": decoy}),
            ("a directory named -P", "-P", {"HOME": decoy}),
        ]
        for name, data_name, environment in cases:
            with self.subTest(name):
                data = os.path.join(self.bbs, data_name)
                shutil.copytree(self.data, data)
                self.addCleanup(shutil.rmtree, data, ignore_errors=True)
                shutil.copytree(decoy, os.path.join(decoy_parent, data_name), dirs_exist_ok=True)
                saved = dict(os.environ)
                os.environ.update(environment)
                try:
                    call = launcher_call([data_name, "node3/DOOR.SYS", "3"], cwd=self.bbs)
                finally:
                    os.environ.clear()
                    os.environ.update(saved)
                call.expect("Hit Any Key...")
                self.assertEqual(os.readlink(f"/proc/{call.process.pid}/cwd"), os.path.realpath(data))
                self.assertEqual(call.output[:1], b"\x0c")
                call.send("k")
                menu = call.expect("Command: ")
                self.assertEqual(SCORE.search(menu).group(1), b"42")
                call.send("8")
                self.assertEqual(call.finish(), 0)

    def test_a_data_directory_without_the_doors_files_is_refused_with_what_to_do(self):
        cases = [
            ("nothing set up", ["Vellgame.ctl", "Vellgame.gam", "Vellgame.sco", "VNstruct.txt", "VRules.txt"],
             "has no Vellgame.ctl Vellgame.gam Vellgame.sco: run vellsetup there first"),
            ("setup not finished", ["Vellgame.gam", "Vellgame.sco"],
             "has no Vellgame.gam Vellgame.sco: run vellsetup there first"),
            ("texts not copied", ["VNstruct.txt", "VRules.txt"], "has no VNstruct.txt VRules.txt: copy them from"),
        ]
        for name, removed, message in cases:
            with self.subTest(name):
                data = make_data_dir()
                self.addCleanup(shutil.rmtree, data, ignore_errors=True)
                for file in removed:
                    os.remove(os.path.join(data, file))
                before = sorted(os.listdir(data))
                result = run_launcher([data, "node3/DOOR.SYS", "3"], cwd=self.bbs)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, b"")
                self.assertIn(f"vellgame-door: {data} {message}".encode(), result.stderr)
                self.assertEqual(sorted(os.listdir(data)), before)

    def test_unusable_arguments_end_with_exit_status_two(self):
        cases = [
            ("no arguments", [], b"usage: vellgame-door DATA_DIR DROP_FILE [NODE] [switches]"),
            ("no drop file", [self.data], b"usage: vellgame-door DATA_DIR DROP_FILE [NODE] [switches]"),
            ("no data directory", [os.path.join(self.bbs, "nowhere"), "node3/DOOR.SYS"],
             b"cannot change into the data directory"),
        ]
        for name, arguments, message in cases:
            with self.subTest(name):
                result = run_launcher(arguments, cwd=self.bbs)
                self.assertEqual(result.returncode, 2)
                self.assertIn(message, result.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
