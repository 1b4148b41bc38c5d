#!/usr/bin/python3
"""The sample drop files of examples/, each read by the built door as the
BBS guides say: the door opens the call for the file's caller (the menu
shows that caller's score from the score file) and the caller quits.

Env: VELLGAME, VELL_DATA."""

import os
import pathlib
import re
import shutil
import socket
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_call import DoorCall, make_data_dir  # noqa: E402
from expect_stream import DescriptorStream  # noqa: E402

VELLGAME = os.environ["VELLGAME"]
EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"
SCORE = re.compile(rb"Your Score is: +(?:\x1b\[[0-9;]*m)*(\d+)")
IAC = b"\xff"

# (sample, the caller it names as the score file holds the name, score)
STDIO_SAMPLES = [
    ("DOOR.SYS", "MARTA KOWALSKI", "41"),
    ("DORINFO1.DEF", "JOHN SMITH", "42"),
    ("CHAIN.TXT", "MARY SMITH", "43"),
    ("door32-stdio/DOOR32.SYS", "ANN BAKER", "44"),
]
SOCKET_SAMPLE = ("door32-socket/DOOR32.SYS", "BOB CARTER", "45")
# The descriptor that the socket sample names on its line 2.
SOCKET_DESCRIPTOR = 5


def scores():
    lines = ["DRAVENHOLT", "100"]
    for _, name, score in STDIO_SAMPLES + [SOCKET_SAMPLE]:
        lines += [name, score]
    return lines


class SampleDropFiles(unittest.TestCase):
    def setUp(self):
        self.data = make_data_dir(scores=scores())

    def tearDown(self):
        shutil.rmtree(self.data, ignore_errors=True)

    def test_every_sample_is_in_examples(self):
        names = sorted(str(p.relative_to(EXAMPLES)) for p in EXAMPLES.rglob("*") if p.is_file()
                       and p.suffix.upper() in (".SYS", ".DEF", ".TXT"))
        self.assertEqual(names, sorted(name for name, _, _ in STDIO_SAMPLES + [SOCKET_SAMPLE]))

    def test_stdio_samples_open_the_call_for_their_caller(self):
        for sample, name, score in STDIO_SAMPLES:
            with self.subTest(sample):
                call = DoorCall(self.data, str(EXAMPLES / sample))
                call.expect("Hit Any Key...")
                call.send("k")
                self.assertEqual(SCORE.search(call.expect("Command: ")).group(1), score.encode(), name)
                call.send("8")
                self.assertEqual(call.finish(), 0)

    def test_socket_sample_opens_the_call_on_the_descriptor_of_line_two(self):
        sample, name, score = SOCKET_SAMPLE
        caller, door_end = socket.socketpair()
        self.addCleanup(caller.close)
        # The door's end on the descriptor that line 2 names; "/H" alone
        # takes it from there, "/I": the socket carries telnet.
        moved = door_end.fileno() != SOCKET_DESCRIPTOR
        shell_line = 'exec "$0" "$@"' + (f" {SOCKET_DESCRIPTOR}<&{door_end.fileno()} {door_end.fileno()}<&-"
                                         if moved else "")
        door = subprocess.Popen(["/bin/sh", "-c", shell_line, VELLGAME, "/D" + str(EXAMPLES / sample), "/H", "/I"],
                                cwd=self.data, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, pass_fds=[door_end.fileno()])
        door_end.close()
        self.addCleanup(lambda: door.poll() is None and door.kill())
        line = DescriptorStream(caller.fileno())
        self.assertTrue(line.expect(b"Hit Any Key...").startswith(IAC), "the door offers its telnet options first")
        caller.sendall(b"k")
        self.assertEqual(SCORE.search(line.expect(b"Command: ")).group(1), score.encode(), name)
        caller.sendall(b"8")
        self.assertEqual(door.wait(10), 0, door.stderr.read())
        door.stderr.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
