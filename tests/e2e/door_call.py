"""Runs the built door as a BBS would: a data directory, a drop file, the
caller on standard input/output pipes. Shared by the end-to-end tests."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from expect_stream import AT_ONCE, DescriptorStream, ExpectStream  # noqa: E402

VELLGAME = os.environ.get("VELLGAME", "")
VELL_DATA = os.environ.get("VELL_DATA", "")

# The door's clear screen: a form feed, "erase display", "cursor home".
CLEAR = "\f\x1b[2J\x1b[H"

# BBSNAME holds the setup program's placeholder, so the screens show our own
# name, "Hollerwick BBS".
CONTROL_LINES = [
    "SYSOPFIRST Test", "SYSOPLAST Sysop", "BBSNAME BBSNameHere", ";MONO", "BBSTYPE DOORSYS",
    ";ComPort", ";INTERNAL", "MAXTIME 60", "QUIET", "STATUS ON", "STATFORE 14", "STATBACK 1",
    ";COLOR1", ";43LINE", "MAXDAYS 30", "MAXGAMES 0",
]


def crlf(lines):
    return "".join(line + "\r\n" for line in lines).encode("cp437")


def make_data_dir(control_lines=CONTROL_LINES, scores=("DRAVENHOLT", "100"), index=("0", "end")):
    """A fresh data directory with the control file, the index, the score
    file and the two text files."""
    path = tempfile.mkdtemp(prefix="vell-e2e-")
    with open(os.path.join(path, "Vellgame.ctl"), "wb") as f:
        f.write(crlf(control_lines))
    with open(os.path.join(path, "Vellgame.gam"), "wb") as f:
        f.write(crlf(index))
    with open(os.path.join(path, "Vellgame.sco"), "wb") as f:
        f.write(crlf(scores))
    for name in ("VNstruct.txt", "VRules.txt"):
        source = os.path.join(VELL_DATA, name)
        if os.path.exists(source):
            shutil.copy(source, path)
    return path


def write_door_sys(directory, full_name, minutes=60, node=1, port="COM1:", graphics="GR"):
    """A 52-line DOOR.SYS for the caller; returns its path."""
    lines = [port, "38400", "8", str(node), "38400", "Y", "N", "Y", "Y", full_name, "Springfield",
             "555-1212", "555-1313", "X", "50", "12", "12/01/92", str(minutes * 60), str(minutes),
             graphics, "24", "N", "1", "1", "12/31/99", "57", "Z", "0", "0", "0", "9999"]
    lines += ["01/01/70", "C:\\BBS", "C:\\BBS", "Sysop", full_name.split(" ")[0], "00:00", "Y", "N", "Y",
              "7", "0", "12/01/92", "12:00", "11:00", "999", "0", "0", "0", "", "1", "0"]
    path = os.path.join(directory, "DOOR.SYS")
    with open(path, "wb") as f:
        f.write(crlf(lines))
    return path


# The lock file, empty, that the first lock of the data directory creates.
LOCK_FILE = "vellgame.lck"


def snapshot(directory):
    """The bytes of every file of the directory, by name; the lock file is
    left out."""
    files = {}
    for name in sorted(os.listdir(directory)):
        full = os.path.join(directory, name)
        if os.path.isfile(full) and name.lower() != LOCK_FILE:
            with open(full, "rb") as f:
                files[name] = f.read()
    return files


class DoorCall(ExpectStream):
    """One run of the door with the caller on pipes."""

    def __init__(self, data_dir, drop_file, extra_args=(), node_dir=None, command=None):
        # command: the whole command line instead of the door's (a launcher).
        super().__init__()
        args = command or [VELLGAME, "/D" + drop_file] + list(extra_args)
        self.process = subprocess.Popen(args, cwd=data_dir, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)
        self.caller_side = DescriptorStream(self.process.stdout.fileno())

    def receive(self, timeout):
        return self.caller_side.receive(timeout)

    def send(self, keys):
        data = keys.encode("cp437") if isinstance(keys, str) else keys
        self.process.stdin.write(data)
        self.process.stdin.flush()

    def hang_up(self):
        self.process.stdin.close()

    def finish(self, timeout=AT_ONCE):
        """Waits for the end; returns the exit code."""
        deadline = time.monotonic() + timeout
        while self.pump(max(0.0, min(0.2, deadline - time.monotonic()))):
            if time.monotonic() >= deadline:
                break
        return self.process.wait(max(0.1, deadline - time.monotonic()))

    def stderr(self):
        return self.process.stderr.read()


class Caller:
    """A caller with a DOOR.SYS of their own in a node folder of the data
    directory; call() logs on and stops at the main menu."""

    def __init__(self, data, name):
        self.data = data
        self.name = name.upper()
        self.node = os.path.join(data, "node-" + name.split()[0].lower())
        os.mkdir(self.node)
        self.drop = write_door_sys(self.node, name)

    def call(self):
        call = DoorCall(self.data, self.drop)
        call.expect("Hit Any Key...")
        call.send("k")
        call.expect("Command: ")
        return call
