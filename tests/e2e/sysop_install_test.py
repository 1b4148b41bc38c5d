#!/usr/bin/python3
"""scripts/install as a sysop runs it in a root shell, on this machine, for a
fresh BBS user and a data directory that does not exist yet: the Debian
package is installed, the data directory is the user's with the texts and
the three files, the launcher starts the door with a sample drop file as
that user, a second run changes nothing, and dpkg -r then leaves the data
directory and nothing of the package.

It installs a package system-wide, so it runs only as root on a machine
where vellgame is not installed already (CI), one run at a time, and
removes what it made. Env: VELLGAME (<build>/door/vellgame, which gives the
build tree: the install build goes beside it)."""

import fcntl
import os
import pathlib
import pwd
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from door_call import DoorCall, snapshot  # noqa: E402

SOURCE = pathlib.Path(__file__).resolve().parents[2]
BUILD = pathlib.Path(os.environ["VELLGAME"]).parent.parent
INSTALL_BUILD = BUILD / "install-build"
LOCK = "/tmp/vellgame-install-test.lock"

DEFAULT_CONTROL = [b"SYSOPFIRST SysopFirstName", b"SYSOPLAST SysopLastName", b"BBSNAME BBSNameHere", b";MONO",
                   b"BBSTYPE SPITFIRE", b";ComPort", b";INTERNAL", b"MAXTIME 60", b"QUIET", b"STATUS ON",
                   b"STATFORE 14", b"STATBACK 1", b";COLOR1", b";43LINE", b"MAXDAYS 30", b"MAXGAMES 0"]


def installed():
    status = subprocess.run(["dpkg-query", "-W", "-f=${Status}", "vellgame"], capture_output=True, text=True)
    return status.returncode == 0 and status.stdout.endswith(" installed")


def remove_package():
    """dpkg -r, waiting while another apt or dpkg run holds its lock."""
    deadline = time.monotonic() + 300
    while True:
        result = subprocess.run(["dpkg", "-r", "vellgame"], capture_output=True, text=True, timeout=300)
        if result.returncode == 0 or "lock" not in result.stderr or time.monotonic() > deadline:
            return result
        time.sleep(1)


def tree(directory):
    """Every file and directory below: its owner, mode and bytes."""
    seen = {}
    for path in sorted(pathlib.Path(directory).rglob("*")):
        info = path.lstat()
        seen[str(path)] = (info.st_uid, info.st_mode, info.st_mtime_ns,
                           path.read_bytes() if path.is_file() else None)
    return seen


@unittest.skipUnless(os.geteuid() == 0 and shutil.which("apt-get") and shutil.which("runuser"),
                     "installs a Debian package: root only")
class InstallScript(unittest.TestCase):
    def setUp(self):
        # One run at a time on a machine; another checkout's run is not waited for.
        self.lock = open(LOCK, "w")
        try:
            fcntl.flock(self.lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            self.lock.close()
            self.skipTest("another run installs the package on this machine now")
        if installed():
            self.lock.close()
            self.skipTest("vellgame is installed on this machine already: left alone")
        self.user = "vbbs%d" % os.getpid()
        subprocess.run(["useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", self.user],
                       check=True, timeout=60)
        self.uid = pwd.getpwnam(self.user).pw_uid
        self.root = tempfile.mkdtemp(prefix="vell-install-")
        os.chmod(self.root, 0o755)
        self.data = os.path.join(self.root, "opt", "bbs", "doors", "backgammon")

    def tearDown(self):
        if installed():
            remove_package()
        subprocess.run(["userdel", self.user], capture_output=True, timeout=60)
        shutil.rmtree(self.root, ignore_errors=True)
        self.lock.close()

    def install(self):
        result = subprocess.run([str(SOURCE / "scripts" / "install"), self.data, self.user], capture_output=True,
                                text=True, timeout=1200, env=dict(os.environ, BUILD_DIR=str(INSTALL_BUILD)))
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        return result.stdout

    def test_install_call_install_again_and_remove(self):
        said = self.install()
        self.assertTrue(installed())
        for line in ("/usr/share/doc/vellgame/bbs/", "crontab -u %s -e" % self.user, "PATH=/usr/bin:/bin",
                     "15 4 * * * cd %s && vellgame /M" % self.data,
                     "10 4 * * * cd %s && a=/var/archive/backgammon/$(date +\\%%F) && mkdir -p $a && "
                     "vellgame --export $a" % self.data,
                     "vellsetup: created Vellgame.ctl, Vellgame.sco, Vellgame.gam"):
            self.assertIn(line, said)
        files = snapshot(self.data)
        self.assertEqual(sorted(files), ["VNstruct.txt", "VRules.txt", "Vellgame.ctl", "Vellgame.gam", "Vellgame.sco"])
        self.assertEqual(files["Vellgame.ctl"], b"".join(line + b"\r\n" for line in DEFAULT_CONTROL))
        self.assertEqual(files["VRules.txt"], (SOURCE / "data" / "VRules.txt").read_bytes())
        for path in [self.data] + [os.path.join(self.data, name) for name in files]:
            self.assertEqual(os.stat(path).st_uid, self.uid, path)

        # The BBS's side: the launcher with a sample drop file, as the BBS user.
        call = DoorCall(self.data, None, command=[
            "runuser", "-u", self.user, "--", "/usr/bin/vellgame-door", self.data,
            "/usr/share/doc/vellgame/examples/DOOR.SYS", "1", "/R"])
        call.expect("Hit Any Key...")
        call.send("k")
        self.assertIn(b"Hollerwick BBS", call.expect("Command: "))
        call.send("8")
        self.assertEqual(call.finish(30), 0, call.stderr())

        before = tree(self.root)
        said = self.install()
        self.assertIn("vellsetup: kept Vellgame.ctl, Vellgame.sco, Vellgame.gam as they were", said)
        self.assertEqual(tree(self.root), before, "a second run changes nothing")

        package_files = subprocess.run(["dpkg-query", "-L", "vellgame"], capture_output=True, text=True,
                                       check=True).stdout.split("\n")
        removed = remove_package()
        self.assertEqual(removed.returncode, 0, removed.stderr)
        self.assertFalse(installed())
        left = [path for path in package_files if path.startswith("/usr/") and os.path.isfile(path)]
        self.assertEqual(left, [], "the package's files are gone")
        for directory in ("/usr/share/vellgame", "/usr/share/doc/vellgame"):
            self.assertFalse(os.path.exists(directory), directory)
        # What stays: the data directory with the games, the scores and the settings.
        self.assertEqual(tree(self.root), before)


if __name__ == "__main__":
    unittest.main()
