#!/usr/bin/python3
"""The Debian package, as `cmake --build build --target package` makes it
(CPack over the build tree): unpacked with dpkg-deb -x into a temporary
root it holds the programs, the launcher, the manual pages, the texts, the
guides and the sample drop files under /usr, names its library packages and
a description, passes lintian without an error (when lintian is there), and
the unpacked programs run: --version, the setup program in a fresh data
directory made as the README says, and a local call of the door there.

Env: VELLGAME (<build>/door/vellgame, which gives the build tree)."""

import gzip
import os
import pathlib
import shlex
import shutil
import subprocess
import tempfile
import time
import unittest

VELLGAME = pathlib.Path(os.environ["VELLGAME"])
BUILD = VELLGAME.parent.parent

FILES = [
    "usr/bin/vellgame", "usr/bin/vellsetup", "usr/bin/vellgame-door",
    "usr/share/man/man6/vellgame.6.gz", "usr/share/man/man6/vellgame-door.6.gz",
    "usr/share/man/man8/vellsetup.8.gz",
    "usr/share/vellgame/VNstruct.txt", "usr/share/vellgame/VRules.txt",
    "usr/share/doc/vellgame/copyright", "usr/share/doc/vellgame/changelog.gz",
    "usr/share/doc/vellgame/bbs/README.md", "usr/share/doc/vellgame/bbs/synchronet.md",
    "usr/share/doc/vellgame/bbs/mystic.md", "usr/share/doc/vellgame/bbs/enigma.md",
    "usr/share/doc/vellgame/bbs/wwiv.md", "usr/share/doc/vellgame/bbs/talisman.md",
    "usr/share/doc/vellgame/bbs/maximus-ng.md", "usr/share/doc/vellgame/bbs/other.md",
    "usr/share/doc/vellgame/examples/DOOR.SYS", "usr/share/doc/vellgame/examples/DORINFO1.DEF",
    "usr/share/doc/vellgame/examples/CHAIN.TXT", "usr/share/doc/vellgame/examples/door32-stdio/DOOR32.SYS",
    "usr/share/doc/vellgame/examples/door32-socket/DOOR32.SYS",
]
PROGRAMS = ["usr/bin/vellgame", "usr/bin/vellsetup", "usr/bin/vellgame-door"]


def cpack_command():
    """The cpack beside the cmake that configured the build tree."""
    for line in (BUILD / "CMakeCache.txt").read_text(errors="replace").splitlines():
        if line.startswith("CMAKE_COMMAND:"):
            return str(pathlib.Path(line.split("=", 1)[1]).with_name("cpack"))
    return shutil.which("cpack") or "cpack"


SCRATCH = None
DEB = None
ROOT = None


def setUpModule():
    global SCRATCH, DEB, ROOT
    SCRATCH = tempfile.TemporaryDirectory(prefix="vell-package-")
    scratch = pathlib.Path(SCRATCH.name)
    made = subprocess.run([cpack_command(), "--config", str(BUILD / "CPackConfig.cmake"), "-B", str(scratch / "out")],
                          cwd=scratch, capture_output=True, text=True, timeout=300)
    if made.returncode != 0:
        raise AssertionError(f"cpack failed:\n{made.stdout}\n{made.stderr}")
    debs = sorted((scratch / "out").glob("*.deb"))
    if len(debs) != 1:
        raise AssertionError(f"cpack made {debs}")
    DEB = debs[0]
    ROOT = scratch / "root"
    subprocess.run(["dpkg-deb", "-x", str(DEB), str(ROOT)], check=True, timeout=60)


def tearDownModule():
    SCRATCH.cleanup()


def field(name):
    return subprocess.run(["dpkg-deb", "-f", str(DEB), name], capture_output=True, text=True, check=True,
                          timeout=60).stdout.strip()


def version_line(program):
    return subprocess.run([program, "--version"], capture_output=True, text=True, timeout=30,
                          stdin=subprocess.DEVNULL).stdout.strip()


class PackageContents(unittest.TestCase):
    def test_files_are_under_the_usual_directories(self):
        for name in FILES:
            with self.subTest(name):
                self.assertTrue((ROOT / name).is_file(), f"{name} missing")
        for name in PROGRAMS:
            with self.subTest(name):
                self.assertTrue(os.access(ROOT / name, os.X_OK), f"{name} not executable")

    def test_control_names_the_libraries_the_version_and_a_description(self):
        depends = field("Depends")
        for library in ("libc6", "libstdc++6"):
            with self.subTest(library):
                self.assertIn(library, depends)
        self.assertEqual(field("Package"), "vellgame")
        self.assertEqual(field("Version"), version_line(str(VELLGAME)).split()[1])
        description = field("Description")
        self.assertIn("backgammon door", description.splitlines()[0])
        self.assertGreater(len(description.splitlines()), 3)

    def test_manual_pages_carry_the_programs_version(self):
        version = version_line(str(ROOT / "usr/bin/vellgame")).split()[1]
        for page in ("man6/vellgame.6.gz", "man6/vellgame-door.6.gz", "man8/vellsetup.8.gz"):
            with self.subTest(page):
                with gzip.open(ROOT / "usr/share/man" / page, "rt", encoding="utf-8") as f:
                    title = next(line for line in f if line.startswith(".TH "))
                self.assertEqual(title.split('"')[3], f"vellgame {version}")

    def test_lintian_reports_no_error(self):
        if shutil.which("lintian") is None:
            self.skipTest("lintian is not installed")
        result = subprocess.run(["lintian", "--no-tag-display-limit", str(DEB)], capture_output=True, text=True,
                                timeout=300)
        errors = [line for line in result.stdout.splitlines() if line.startswith("E:")]
        self.assertEqual(errors, [])


class UnpackedPrograms(unittest.TestCase):
    """The unpacked programs, run where they were unpacked."""

    def test_version_lines(self):
        for program, name in (("usr/bin/vellgame", "vellgame"), ("usr/bin/vellsetup", "vellsetup")):
            with self.subTest(name):
                self.assertEqual(version_line(str(ROOT / program)), version_line(str(BUILD / (
                    "door/vellgame" if name == "vellgame" else "setup/vellsetup"))))
                self.assertRegex(version_line(str(ROOT / program)), rf"^{name} \d+\.\d+\.\d+$")

    def test_a_local_call_in_a_data_directory_made_as_the_readme_says(self):
        if shutil.which("tmux") is None:
            self.skipTest("tmux is not installed: the unpacked programs are not run at a terminal")
        sockets = tempfile.TemporaryDirectory(prefix="vell-tmux-")
        self.addCleanup(sockets.cleanup)
        socket = os.path.join(sockets.name, "server")
        tmux = ["tmux", "-S", socket, "-f", "/dev/null"]
        self.addCleanup(subprocess.run, tmux + ["kill-server"], capture_output=True, timeout=30)

        def screen():
            return subprocess.run(tmux + ["capture-pane", "-p", "-t", "kit"], capture_output=True, text=True,
                                  timeout=30).stdout

        def wait_for(text, seconds=15):
            deadline = time.monotonic() + seconds
            while time.monotonic() < deadline:
                if text in screen():
                    return
                time.sleep(0.05)
            self.fail(f"{text!r} did not appear; the screen shows:\n{screen()}")

        def keys(*typed):
            subprocess.run(tmux + ["send-keys", "-t", "kit", *typed], check=True, timeout=30)

        with tempfile.TemporaryDirectory() as parent:
            # README step 3: the data directory and the two texts in it.
            data = pathlib.Path(parent) / "backgammon"
            subprocess.run(["install", "-d", str(data)], check=True, timeout=30)
            texts = ROOT / "usr/share/vellgame"
            subprocess.run(["cp", str(texts / "VNstruct.txt"), str(texts / "VRules.txt"), str(data)], check=True,
                           timeout=30)
            # Step 4: vellsetup there (Y creates the control file, Q saves),
            # then a local call of the door.
            bin_dir = shlex.quote(str(ROOT / "usr/bin"))
            command = (f"cd {shlex.quote(str(data))} && {bin_dir}/vellsetup; echo setup-ended-$?; "
                       f"{bin_dir}/vellgame /L; echo door-ended-$?; sleep 60")
            subprocess.run(tmux + ["new-session", "-d", "-s", "kit", "-x", "80", "-y", "25", command], check=True,
                           timeout=30, env=dict(os.environ, TERM="xterm"))
            wait_for("Would you like me to create one for you?")
            keys("Y")
            wait_for("Selection:")
            keys("q")
            wait_for("setup-ended-0")
            self.assertEqual(sorted(p.name for p in data.iterdir()),
                             ["VNstruct.txt", "VRules.txt", "Vellgame.ctl", "Vellgame.gam", "Vellgame.lck", "Vellgame.sco"])
            wait_for("Your name")
            keys("MARY SMITH", "Enter")
            wait_for("Hit Any Key...")
            keys("k")
            wait_for("Command:")
            keys("8")
            wait_for("door-ended-0")


if __name__ == "__main__":
    unittest.main(verbosity=2)
