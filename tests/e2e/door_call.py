"""Runs the built door as a BBS would: a data directory, a drop file, the
caller on standard input/output pipes. Shared by the end-to-end tests."""

import os
import selectors
import shutil
import subprocess
import tempfile
import time

VELLGAME = os.environ.get("VELLGAME", "")
VELL_DATA = os.environ.get("VELL_DATA", "")

# The door's clear screen: a form feed, "erase display", "cursor home".
CLEAR = "\f\x1b[2J\x1b[H"

CONTROL_LINES = [
    "SYSOPFIRST Test", "SYSOPLAST Sysop", "BBSNAME Test BBS", ";MONO", "BBSTYPE DOORSYS",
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


def snapshot(directory):
    """The bytes of every file of the directory, by name."""
    files = {}
    for name in sorted(os.listdir(directory)):
        full = os.path.join(directory, name)
        if os.path.isfile(full):
            with open(full, "rb") as f:
                files[name] = f.read()
    return files


class DoorCall:
    """One run of the door with the caller on pipes."""

    def __init__(self, data_dir, drop_file, extra_args=(), node_dir=None, command=None):
        # command: the whole command line instead of the door's (a launcher).
        args = command or [VELLGAME, "/D" + drop_file] + list(extra_args)
        self.process = subprocess.Popen(args, cwd=data_dir, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)
        self.selector = selectors.DefaultSelector()
        self.selector.register(self.process.stdout, selectors.EVENT_READ)
        os.set_blocking(self.process.stdout.fileno(), False)
        self.output = b""      # everything received
        self.seen = 0          # how far expect() has consumed
        self.reads = 0

    def _pump(self, timeout):
        for _key, _ in self.selector.select(timeout):
            try:
                chunk = self.process.stdout.read()
            except BlockingIOError:
                return True
            if not chunk:
                return False
            self.reads += 1
            self.output += chunk
        return True

    def expect(self, text, timeout=10.0):
        """Waits until text (str in cp437 or bytes) arrives after the last
        expectation; returns the bytes up to and including it."""
        wanted = text.encode("cp437") if isinstance(text, str) else text
        deadline = time.monotonic() + timeout
        while True:
            at = self.output.find(wanted, self.seen)
            if at >= 0:
                chunk = self.output[self.seen:at + len(wanted)]
                self.seen = at + len(wanted)
                return chunk
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError("did not see %r; last output: %r" % (wanted, self.output[-600:]))
            if not self._pump(min(left, 0.5)) and self.output.find(wanted, self.seen) < 0:
                raise AssertionError("output ended before %r; last output: %r" % (wanted, self.output[-600:]))

    def send(self, keys):
        data = keys.encode("cp437") if isinstance(keys, str) else keys
        self.process.stdin.write(data)
        self.process.stdin.flush()

    def hang_up(self):
        self.process.stdin.close()

    def finish(self, timeout=5.0):
        """Waits for the end; returns the exit code."""
        deadline = time.monotonic() + timeout
        while self._pump(max(0.0, min(0.2, deadline - time.monotonic()))):
            if time.monotonic() >= deadline:
                break
        return self.process.wait(max(0.1, deadline - time.monotonic()))

    def stderr(self):
        return self.process.stderr.read()
