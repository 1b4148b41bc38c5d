"""The programs' own command line as a sysop uses it at a shell: --help,
--version and an unknown option answer at once, on the right stream, with
the right exit code, and touch no file and no screen."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from door_call import VELLGAME, make_data_dir, snapshot  # noqa: E402

VELLSETUP = os.environ.get("VELLSETUP", "")
MANUAL = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "man")


def usage_in_manual(page, program):
    """The example block that the manual page marks as the text of
    "program --help", with the roff escapes read back."""
    with open(os.path.join(MANUAL, page), encoding="utf-8") as f:
        lines = f.read().split("\n")
    marker = next(at for at, line in enumerate(lines) if line.startswith('.\\" The text of %s --help' % program))
    begin = lines.index(".EX", marker) + 1
    end = lines.index(".EE", begin)
    text = []
    for line in lines[begin:end]:
        if line.startswith("\\&"):
            line = line[2:]
        text.append(line.replace("\\-", "-").replace("\\e", "\\"))
    return "\n".join(text) + "\n"


def version_of_manual(page):
    """The version in the manual page's title line."""
    with open(os.path.join(MANUAL, page), encoding="utf-8") as f:
        title = next(line for line in f if line.startswith(".TH "))
    return title.split('"')[3].split()[-1]


def run(program, arguments, directory):
    return subprocess.run([program] + arguments, cwd=directory, stdin=subprocess.DEVNULL, capture_output=True,
                          timeout=30)


class ProgramCase(unittest.TestCase):
    program = VELLGAME

    def setUp(self):
        self.data_dir = make_data_dir()
        self.empty_dir = tempfile.mkdtemp(prefix="vell-e2e-")

    def tearDown(self):
        shutil.rmtree(self.data_dir)
        shutil.rmtree(self.empty_dir)

    def check_untouched(self, arguments, expected_code, stdout_check, stderr_check):
        for directory in (self.data_dir, self.empty_dir):
            before = snapshot(directory)
            result = run(self.program, arguments, directory)
            with self.subTest(arguments=arguments, directory=directory):
                self.assertEqual(result.returncode, expected_code, result.stderr)
                stdout_check(result.stdout)
                stderr_check(result.stderr)
                for stream in (result.stdout, result.stderr):
                    self.assertNotIn(b"\x1b", stream)
                    self.assertNotIn(b"\x0c", stream)
                self.assertEqual(snapshot(directory), before)



class DoorOptions(ProgramCase):
    def test_help_is_the_usage_on_standard_output(self):
        def usage(out):
            self.assertTrue(out.startswith(b"Usage: vellgame"), out)
            for word in (b"/L", b"/D<path>", b"/H[<fd>]", b"BBSTYPE", b"Vellgame.ctl", b"man 6 vellgame"):
                self.assertIn(word, out)
        self.check_untouched(["--help"], 0, usage, lambda err: self.assertEqual(err, b""))
        self.check_untouched(["/L", "--help", "/M"], 0, usage, lambda err: self.assertEqual(err, b""))

    def test_version_is_one_line(self):
        def version(out):
            self.assertRegex(out.decode(), r"^vellgame \d+\.\d+\.\d+\n$")
        self.check_untouched(["--version"], 0, version, lambda err: self.assertEqual(err, b""))

    def test_an_unknown_option_is_named_on_standard_error(self):
        def message(err):
            self.assertEqual(err.count(b"\n"), 1, err)
            self.assertIn(b"--frobnicate", err)
            self.assertIn(b"--help", err)
        self.check_untouched(["--frobnicate"], 2, lambda out: self.assertEqual(out, b""), message)
        self.check_untouched(["/M", "--frobnicate", "--help"], 2, lambda out: self.assertEqual(out, b""), message)


class SetupOptions(ProgramCase):
    program = VELLSETUP

    def test_help_and_version_answer_without_a_terminal(self):
        def usage(out):
            self.assertTrue(out.startswith(b"Usage: vellsetup"), out)
            self.assertIn(b"man 8 vellsetup", out)
        for help_option in ("--help", "-h"):
            self.check_untouched([help_option], 0, usage, lambda err: self.assertEqual(err, b""))
        self.check_untouched(["Node2.ctl", "--help"], 0, usage, lambda err: self.assertEqual(err, b""))
        self.check_untouched(["--version"], 0, lambda out: self.assertRegex(out.decode(), r"^vellsetup \d+\.\d+\.\d+\n$"),
                             lambda err: self.assertEqual(err, b""))

    def test_an_option_is_never_taken_as_the_control_file(self):
        def message(err):
            self.assertEqual(err.count(b"\n"), 1, err)
            self.assertIn(b"\"-z\"", err)
            self.assertIn(b"--help", err)
        self.check_untouched(["-z"], 2, lambda out: self.assertEqual(out, b""), message)
        self.check_untouched(["Node2.ctl", "-z"], 2, lambda out: self.assertEqual(out, b""), message)


class SetupDefaults(unittest.TestCase):
    """vellsetup --defaults as an install script runs it: no terminal."""

    def setUp(self):
        self.directory = tempfile.mkdtemp(prefix="vell-e2e-")

    def tearDown(self):
        shutil.rmtree(self.directory)

    def test_makes_the_missing_files_once_and_never_changes_one(self):
        first = run(VELLSETUP, ["--defaults"], self.directory)
        self.assertEqual((first.returncode, first.stderr), (0, b""))
        self.assertEqual(first.stdout, b"vellsetup: created Vellgame.ctl, Vellgame.sco, Vellgame.gam\n")
        self.assertEqual(snapshot(self.directory)["Vellgame.sco"], b"DRAVENHOLT\r\n100\r\n")
        with open(os.path.join(self.directory, "Vellgame.ctl"), "ab") as f:
            f.write(b"MAXGAMES 3\r\n")
        before = snapshot(self.directory)
        second = run(VELLSETUP, ["--defaults"], self.directory)
        self.assertEqual((second.returncode, second.stderr), (0, b""))
        self.assertEqual(second.stdout, b"vellsetup: kept Vellgame.ctl, Vellgame.sco, Vellgame.gam as they were\n")
        self.assertEqual(snapshot(self.directory), before)

    def test_a_file_that_cannot_be_made_is_one_line_and_exit_two(self):
        result = run(VELLSETUP, ["--defaults", "nodes/node2.ctl"], self.directory)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stdout, b"")
        self.assertEqual(result.stderr.decode(), "vellsetup: --defaults cannot make node2.ctl in %s: "
                         "No such file or directory\n" % os.path.join(os.path.realpath(self.directory), "nodes"))
        self.assertEqual(os.listdir(self.directory), [])


class Manual(unittest.TestCase):
    def test_each_manual_page_carries_the_usage_text_and_the_version(self):
        for program, page in ((VELLGAME, "vellgame.6"), (VELLSETUP, "vellsetup.8")):
            name = os.path.basename(program)
            with self.subTest(page=page):
                usage = run(program, ["--help"], MANUAL).stdout.decode()
                self.assertEqual(usage_in_manual(page, name), usage)
                version = run(program, ["--version"], MANUAL).stdout.decode().split()[1]
                self.assertEqual(version_of_manual(page), version)


if __name__ == "__main__":
    unittest.main()
