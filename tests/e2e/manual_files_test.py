#!/usr/bin/python3
"""The FILES section of each manual page names every file its program reads
or writes. The door's files are also watched (strace) while it starts a
game for a caller, runs the maintenance pass, writes the bulletins and the
backup, and the setup program's while it creates a new installation: every
file they touch in the data directory must be in the page.

Env: VELLGAME, VELLSETUP, VELL_DATA."""

import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_call import DoorCall, make_data_dir, write_door_sys  # noqa: E402

VELLGAME = os.environ["VELLGAME"]
VELLSETUP = os.environ.get("VELLSETUP", "")
# The programs run under strace here, where a sanitized build's leak check
# cannot work (it ends the program with exit code 1).
os.environ["ASAN_OPTIONS"] = os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
MANUAL = pathlib.Path(__file__).resolve().parents[2] / "man"

# The names each page's FILES section must hold, as the program spells them
# (N for a game's number).
DOOR_FILES = ["Vellgame.ctl", "Vellgame.gam", "Vellgame.sco", "VgameN.gam", "VgameN.rol", "VgameN.his",
              "Vellgame.jnl", "Vellgame.jnl.bad", "Vellgame.lck", "VNstruct.txt", "VRules.txt", ".vell-",
              "VScores.ans", "VScores.asc", "VgameN.mat", "DOOR.SYS", "DOOR32.SYS", "/dev/ttyS"]
SETUP_FILES = ["Vellgame.ctl", "Vellgame.sco", "Vellgame.gam", "Vellgame.jnl", "Vellgame.lck", ".vell-"]
LAUNCHER_FILES = ["Vellgame.ctl", "Vellgame.gam", "Vellgame.sco", "VNstruct.txt", "VRules.txt"]


def files_section(page):
    """The rendered FILES section of a page, its lines joined."""
    env = dict(os.environ, MANWIDTH="200", LC_ALL="C.UTF-8", MANPAGER="cat", PAGER="cat")
    text = subprocess.run(["man", "-l", str(MANUAL / page)], env=env, capture_output=True, text=True,
                          timeout=60, stdin=subprocess.DEVNULL).stdout
    match = re.search(r"(?ms)^FILES\n(.*?)(?=^\S)", text)
    return re.sub(r"\s+", " ", match.group(1)) if match else ""


def in_section(name, section):
    """Whether the section names the file; names are matched without regard
    to letter case, as the programs match them."""
    return name.lower() in section.lower()


def shown_name(name):
    """A name touched in the data directory as the page writes it."""
    name = re.sub(r"(?i)^(vgame)\d+(\.\w+)$", r"\1N\2", name)
    name = re.sub(r"^\.vell-.*\.tmp$", ".vell-", name)
    return name


def touched(strace_log, directory):
    """The names in directory that the traced programs opened, made, renamed
    or erased."""
    names = set()
    prefix = os.path.realpath(directory) + "/"
    for line in pathlib.Path(strace_log).read_text(errors="replace").splitlines():
        if "execve(" in line:
            continue  # the command lines, not files
        for path in re.findall(r'"([^"]*)"', line):
            full = os.path.realpath(os.path.join(directory, path)) if not path.startswith("/") else path
            if full.startswith(prefix) and "/" not in full[len(prefix):] and full[len(prefix):]:
                names.add(full[len(prefix):])
    return {shown_name(name) for name in names}


class ManualFiles(unittest.TestCase):
    def test_each_page_lists_its_programs_files(self):
        if shutil.which("man") is None:
            self.skipTest("man is not installed")
        for page, names in (("vellgame.6", DOOR_FILES), ("vellsetup.8", SETUP_FILES),
                            ("vellgame-door.6", LAUNCHER_FILES)):
            section = files_section(page)
            self.assertTrue(section, f"{page} has no FILES section")
            for name in names:
                with self.subTest(page=page, name=name):
                    self.assertTrue(in_section(name, section), f"{name} is not in {page}'s FILES: {section}")

    def test_every_file_the_door_touches_is_in_its_page(self):
        if shutil.which("strace") is None or shutil.which("man") is None:
            self.skipTest("strace or man is not installed")
        section = files_section("vellgame.6")
        data = make_data_dir(index=("0", "4", "end"))
        self.addCleanup(shutil.rmtree, data, ignore_errors=True)
        with open(os.path.join(data, "Vgame4.gam"), "wb") as f:
            f.write(b"False\r\n1/1/1990\r\n\r\nOLD PLAYER\r\n\r\n1\r\nFalse\r\n0\r\n0\r\n0\r\n0\r\n")
        node = tempfile.mkdtemp(prefix="vell-node-")
        self.addCleanup(shutil.rmtree, node, ignore_errors=True)
        out = tempfile.mkdtemp(prefix="vell-out-")
        self.addCleanup(shutil.rmtree, out, ignore_errors=True)
        log = os.path.join(out, "strace")
        traced = ["strace", "-f", "-qq", "-e", "trace=%file", "-o", log, "-A"]

        # A caller starts a game (2, Y) and leaves; the pass removes the old
        # game; the bulletins, a backup and the export are written; the
        # caller's log-on line is read.
        call = DoorCall(data, write_door_sys(node, "Ann Smith"),
                        command=traced + [VELLGAME, "/D" + os.path.join(node, "DOOR.SYS")])
        call.expect("Hit Any Key...", timeout=30)
        call.send("k")
        call.expect("Command: ", timeout=30)
        call.send("2")
        call.expect("(y/N) ", timeout=30)
        call.send("y")
        call.expect("Command: ", timeout=30)
        call.send("8")
        self.assertEqual(call.finish(timeout=30), 0)
        for arguments in (["/M"], ["--bulletin", out], ["--backup", out], ["--export", out],
                          ["--waiting", "/D" + os.path.join(node, "DOOR.SYS")]):
            result = subprocess.run(traced + [VELLGAME, *arguments], cwd=data, capture_output=True, timeout=60,
                                    stdin=subprocess.DEVNULL, start_new_session=True)
            self.assertEqual(result.returncode, 0, result.stderr)
        for name in sorted(touched(log, data) | touched(log, out)):
            if name == "strace":
                continue
            with self.subTest(name=name):
                self.assertTrue(in_section(name, section), f"{name} is not in the FILES section: {section}")

    def test_every_file_the_setup_program_touches_is_in_its_page(self):
        if not VELLSETUP or shutil.which("strace") is None or shutil.which("man") is None:
            self.skipTest("strace, man or the setup program is missing")
        section = files_section("vellsetup.8")
        data = tempfile.mkdtemp(prefix="vell-setup-")
        self.addCleanup(shutil.rmtree, data, ignore_errors=True)
        log = os.path.join(tempfile.mkdtemp(prefix="vell-log-"), "strace")
        self.addCleanup(shutil.rmtree, os.path.dirname(log), ignore_errors=True)
        # "Y" creates the control file; the input then ends (exit code 1).
        subprocess.run(["strace", "-f", "-qq", "-e", "trace=%file", "-o", log, VELLSETUP], cwd=data, input=b"Y",
                       capture_output=True, timeout=60, start_new_session=True)
        names = touched(log, data)
        self.assertIn("Vellgame.ctl", names)
        for name in sorted(names):
            with self.subTest(name=name):
                self.assertTrue(in_section(name, section), f"{name} is not in the FILES section: {section}")


if __name__ == "__main__":
    unittest.main(verbosity=2)
