"""The door's channels from outside: the caller on a pseudo-terminal as a BBS
runs a stdio door (raw mode during the call, restored after it, hang-ups),
the sysop's local call with its status line and hot keys, the caller on an
inherited socket with and without telnet, and "/U"."""

import fcntl
import os
import pty
import signal
import socket
import struct
import subprocess
import sys
import termios
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_call import AT_ONCE, VELLGAME, DoorCall, make_data_dir, write_door_sys  # noqa: E402
from expect_stream import DescriptorStream  # noqa: E402

IAC, DONT, DO, WONT, WILL = 255, 254, 253, 252, 251
ECHO, SGA, TTYPE, NAWS = 1, 3, 24, 31


def telnet(verb, option):
    return bytes([IAC, verb, option])


def is_raw(mode):
    iflag, oflag, _cflag, lflag = mode[0], mode[1], mode[2], mode[3]
    return (not lflag & (termios.ECHO | termios.ICANON | termios.ISIG | termios.IEXTEN)
            and not iflag & (termios.ICRNL | termios.IXON) and not oflag & termios.OPOST)


def is_cooked(mode):
    iflag, oflag, lflag = mode[0], mode[1], mode[3]
    return bool(lflag & termios.ECHO and lflag & termios.ICANON and lflag & termios.ISIG
                and iflag & termios.ICRNL and oflag & termios.OPOST)


def wait_for_end(process, started, timeout=AT_ONCE):
    """The exit code, once the process has ended (within the timeout), and
    the seconds since started."""
    code = process.wait(timeout)
    return code, time.monotonic() - started


class TerminalDoor:
    """The door with standard input/output on a pseudo-terminal that is its
    controlling terminal, as a BBS starts a stdio door."""

    def __init__(self, data, args, rows=25, columns=80, env=None, controlling=True):
        self.master, self.slave = pty.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
        slave = self.slave
        self.mode_before = termios.tcgetattr(slave)

        def become_session_leader():
            os.setsid()
            if controlling:
                fcntl.ioctl(slave, termios.TIOCSCTTY, 0)

        self.process = subprocess.Popen([VELLGAME] + list(args), cwd=data, stdin=slave, stdout=slave,
                                        stderr=subprocess.PIPE, preexec_fn=become_session_leader,
                                        env=env if env is not None else os.environ)
        self.reader = DescriptorStream(self.master)

    def expect(self, wanted, timeout=AT_ONCE):
        return self.reader.expect(wanted, timeout)

    def send(self, keys):
        os.write(self.master, keys.encode("cp437") if isinstance(keys, str) else keys)

    def mode(self):
        return termios.tcgetattr(self.slave)

    def close(self):
        for fd in (self.master, self.slave):
            try:
                os.close(fd)
            except OSError:
                pass
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.process.stderr.close()


class StdioOnATerminal(unittest.TestCase):
    def setUp(self):
        self.data = make_data_dir(scores=("JOHN SMITH", "40"))
        self.drop = write_door_sys(self.data, "JOHN SMITH")

    def door(self, **kwargs):
        door = TerminalDoor(self.data, ["/D" + self.drop], **kwargs)
        self.addCleanup(door.close)
        return door

    def test_the_terminal_is_raw_during_the_call_and_cooked_after_it(self):
        door = self.door()
        self.assertTrue(is_cooked(door.mode_before))
        door.expect("Hit Any Key...")
        self.assertTrue(is_raw(door.mode()))
        # Ctrl-C is a key like any other: no signal, no echo.
        door.send("\x03")
        screen = door.expect("Command: ")
        self.assertTrue(screen.startswith(b"\f"), screen[:20])
        self.assertIn(b"\r\n", screen)
        self.assertNotIn(b"\r\r\n", screen)
        door.send("8")
        code, _ = wait_for_end(door.process, time.monotonic())
        self.assertEqual(code, 0)
        self.assertEqual(door.mode(), door.mode_before)

    def test_a_hang_up_signal_with_the_input_left_open_ends_the_door_at_once(self):
        for signal_number in (signal.SIGHUP, signal.SIGTERM):
            door = self.door()
            door.expect("Hit Any Key...")
            door.send("k")
            door.expect("Command: ")
            started = time.monotonic()
            door.process.send_signal(signal_number)
            code, _ = wait_for_end(door.process, started)
            self.assertEqual(code, 0, signal_number)
            self.assertEqual(door.mode(), door.mode_before, signal_number)

    def test_closing_the_callers_side_ends_the_door_at_once(self):
        for controlling in (True, False):
            door = self.door(controlling=controlling)
            door.expect("Hit Any Key...")
            started = time.monotonic()
            os.close(door.master)
            code, _ = wait_for_end(door.process, started)
            self.assertEqual(code, 0, controlling)


class LocalCall(unittest.TestCase):
    def setUp(self):
        self.data = make_data_dir(scores=("JANE DOE", "7"))

    def door(self, locale):
        env = dict(os.environ, LC_ALL=locale)
        door = TerminalDoor(self.data, ["/L"], env=env)
        self.addCleanup(door.close)
        return door

    def test_the_sysop_gets_the_status_line_and_the_hot_keys(self):
        door = self.door("C.UTF-8")
        door.expect(b": ")
        door.send("Jane Doe\r")
        # The screen is cleared and scrolls above the bottom row.
        door.expect("\x1b[H\x1b[J\x1b7\x1b[1;24r\x1b8")
        door.expect("██▀▀".encode("utf-8"))
        door.expect("Hit Any Key...")
        door.expect("\x1b[25;1H")
        status = door.expect(" min ")
        self.assertIn(b" Backgammon V1.0   JANE DOE", status)
        minutes = int(status.split(b"Time left: ")[1].split(b" ")[0])
        door.send("\x1b[A")
        door.expect("Time left: %d min " % (minutes + 2))
        door.send("\x1bh")
        door.expect("Alt-H")
        door.send("k")
        door.expect("Command: ")
        door.send("8")
        code, _ = wait_for_end(door.process, time.monotonic())
        self.assertEqual(code, 0)
        door.reader.pump(0.5)
        self.assertTrue(door.reader.output.endswith(b"\x1b[0m\x1b7\x1b[r\x1b[25;1H\x1b[2K\x1b8"),
                        door.reader.output[-60:])
        self.assertTrue(is_cooked(door.mode()))

    def test_without_a_utf8_locale_the_screen_gets_code_page_437(self):
        door = self.door("C")
        door.expect(b": ")
        door.send("Jane Doe\r")
        door.expect(b"\xdb\xdb\xdf\xdf")
        door.expect("Hit Any Key...")
        door.send("k")
        door.expect("Command: ")
        door.send("8")
        self.assertEqual(wait_for_end(door.process, time.monotonic())[0], 0)


class SocketCall(unittest.TestCase):
    def setUp(self):
        self.data = make_data_dir(scores=("JOHN SMITH", "40"))
        self.drop = write_door_sys(self.data, "JOHN SMITH")

    def door(self, door_end, extra):
        process = subprocess.Popen([VELLGAME, "/D" + self.drop, "/H%d" % door_end.fileno()] + extra,
                                   cwd=self.data, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, pass_fds=[door_end.fileno()])
        door_end.close()

        def stop():
            if process.poll() is None:
                process.kill()
                process.wait()
            process.stdout.close()
            process.stderr.close()
        self.addCleanup(stop)
        return process

    def test_telnet_keeps_the_client_in_character_mode(self):
        caller, door_end = socket.socketpair()
        self.addCleanup(caller.close)
        process = self.door(door_end, ["/I"])
        reader = DescriptorStream(caller.fileno())
        offer = reader.expect(telnet(WILL, SGA))
        self.assertEqual(offer, telnet(WILL, ECHO) + telnet(WILL, SGA))
        reader.expect("Hit Any Key...")
        # The client's answers and requests come while the door waits for a key.
        caller.sendall(telnet(DO, ECHO) + telnet(DO, SGA) + telnet(WILL, NAWS) + telnet(WILL, TTYPE)
                       + bytes([IAC, 250, NAWS, 0, 80, 0, 25, IAC, 240]))
        self.assertEqual(reader.expect(telnet(DONT, TTYPE)), telnet(DONT, NAWS) + telnet(DONT, TTYPE))
        caller.sendall(b"k")
        reader.expect("Command: ")
        caller.sendall(b"8")
        self.assertEqual(process.wait(5), 0)
        # Standard output is no terminal: no local screen, nothing there.
        self.assertEqual(process.stdout.read(), b"")

    def test_a_caller_who_hangs_up_ends_the_call_at_once(self):
        caller, door_end = socket.socketpair()
        process = self.door(door_end, [])
        reader = DescriptorStream(caller.fileno())
        reader.expect("Hit Any Key...")
        started = time.monotonic()
        caller.close()
        code, _ = wait_for_end(process, started)
        self.assertEqual(code, 0)

    def test_a_descriptor_that_is_no_socket_is_refused(self):
        read_end, write_end = os.pipe()
        self.addCleanup(os.close, read_end)
        process = subprocess.Popen([VELLGAME, "/D" + self.drop, "/H%d" % write_end], cwd=self.data,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   pass_fds=[write_end])
        os.close(write_end)
        out, err = process.communicate(timeout=10)
        self.assertNotEqual(process.returncode, 0)
        self.assertEqual(out, b"")
        self.assertIn(b"Handle %d is not a socket" % write_end, err)
        # Nothing was written to it.
        self.assertEqual(os.read(read_end, 100), b"")


class Utf8Caller(unittest.TestCase):
    def test_slash_u_sends_utf8(self):
        data = make_data_dir(scores=("JOHN SMITH", "40"))
        drop = write_door_sys(data, "JOHN SMITH")
        call = DoorCall(data, drop, ["/U"])
        title = call.expect("Hit Any Key...")
        self.assertIn("██▀▀▀".encode("utf-8"), title)
        self.assertIn("╔═╗ ╔═╗╔═╖".encode("utf-8"), title)
        self.assertNotIn(b"\xdb", title)
        call.hang_up()
        self.assertEqual(call.finish(), 0)
        call.process.stdout.close()
        call.process.stderr.close()
        call.process.stdin.close()


if __name__ == "__main__":
    unittest.main()
