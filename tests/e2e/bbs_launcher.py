#!/usr/bin/python3
"""What a Linux BBS does when it runs the door for a caller: it writes the
caller's drop file into the node's directory, in the styles real packages
produce, and runs vellgame in the data directory with "/D<path>".

Three ways to serve the call:

  stdio   the door's standard input/output are the launcher's own (the
          pseudo-terminal that telnetd gives a login program, when the
          launcher runs under "telnetd -E"); "/R" is added when the drop file
          says local.
  socket  the launcher listens on 127.0.0.1, accepts callers one after the
          other and hands each connection to a door with "/H<fd>" (or "/H"
          alone, with the handle on line 2 of DOOR32.SYS), with or without
          "/I".
  relay   the launcher puts the door on a pseudo-terminal or on pipes of its
          own and relays bytes between them and its own standard
          input/output. When its own input ends (the caller dropped), it hangs
          the door up in one of the styles real packages use.

Every call appends one JSON line to the result file: the door's exit code,
when it started and ended (time.monotonic(), which is the system-wide
monotonic clock and so comparable across processes), what the hang-up did,
and what the door wrote on standard error.

The options may also come from a JSON file ("--config FILE", a list of
arguments), which keeps telnetd's -E line free of blanks and quotes."""

import argparse
import fcntl
import json
import os
import select
import signal
import socket
import subprocess
import sys
import termios
import time

HANGUP_STYLES = ("sighup-open", "sighup-close", "sighup-term-kill", "close")

# Bounds for every wait of the launcher.
LONGEST_CALL = 300.0          # a door still running after this is killed
LONGEST_AFTER_HANGUP = 12.0   # after the last hang-up step
STEP_APART = 5.0              # SIGHUP, SIGTERM, SIGKILL this far apart


def parse_arguments(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--config", help="JSON file holding a list of further arguments")
    parser.add_argument("--door", default=os.environ.get("VELLGAME", ""), help="the vellgame program")
    parser.add_argument("--data", help="the door's data directory (its working directory)")
    parser.add_argument("--node-dir", help="where the drop file is written")
    parser.add_argument("--node", type=int, default=1)
    parser.add_argument("--name", default="Ann Lee", help="the caller's full name")
    parser.add_argument("--caller", action="append", default=[],
                        help="socket mode: the caller of the next call (repeat, one per call)")
    parser.add_argument("--drop", choices=("door.sys", "door32.sys"), default="door.sys")
    parser.add_argument("--lower-case-name", action="store_true", help="door.sys rather than DOOR.SYS")
    parser.add_argument("--line-end", choices=("crlf", "lf"), default="crlf")
    parser.add_argument("--short-door-sys", action="store_true", help="the first 31-line DOOR.SYS form")
    parser.add_argument("--port", default="COM1:", help="DOOR.SYS line 1 (COM0: says local)")
    parser.add_argument("--comm-type", type=int, default=None,
                        help="DOOR32.SYS line 1 (0 local, 2 telnet); default 2 for a socket, else 0")
    parser.add_argument("--minutes", type=int, default=60)
    parser.add_argument("--time-line", choices=("minutes", "seconds", "constant"), default="minutes",
                        help="what DOOR32.SYS line 9 holds")
    parser.add_argument("--time-switch", type=int, default=None, help="give the door /T<minutes>")
    parser.add_argument("--extra", action="append", default=[], help="a further switch for the door")
    parser.add_argument("--result", help="JSON lines, one per call")
    parser.add_argument("--serve", choices=("stdio", "socket", "relay"), default="stdio")
    # socket
    parser.add_argument("--telnet", action="store_true", help="socket mode: the door does telnet (/I)")
    parser.add_argument("--handle-in-drop-file", action="store_true",
                        help="socket mode: /H alone, the handle on DOOR32.SYS line 2")
    parser.add_argument("--port-file", help="socket mode: the listening port is written here")
    parser.add_argument("--calls", type=int, default=1, help="socket mode: calls to serve, then end")
    # relay
    parser.add_argument("--transport", choices=("pty", "pipe"), default="pty")
    parser.add_argument("--hangup", choices=HANGUP_STYLES, default="close")
    parser.add_argument("--stall-after", type=int, default=None,
                        help="relay mode: stop reading the door's output after this many bytes (a caller "
                             "whose connection stalled)")
    arguments = parser.parse_args(argv)
    if arguments.config:
        with open(arguments.config) as f:
            arguments = parser.parse_args(json.load(f) + list(argv))
    if not arguments.door or not arguments.data or not arguments.node_dir:
        parser.error("--door (or VELLGAME), --data and --node-dir are needed")
    return arguments


def drop_file_lines_door_sys(arguments, name):
    first = name.split(" ")[0]
    lines = [arguments.port, "38400", "8", str(arguments.node), "38400", "Y", "N", "Y", "Y", name,
             "Springfield", "555-1212", "555-1313", "X", "50", "12", "12/01/92",
             str(arguments.minutes * 60), str(arguments.minutes), "GR", "24", "N", "1", "1", "12/31/99",
             "57", "Z", "0", "0", "0", "9999"]
    if not arguments.short_door_sys:
        lines += ["01/01/70", "C:\\BBS", "C:\\BBS", "Sysop", first, "00:00", "Y", "N", "Y", "7", "0",
                  "12/01/92", "12:00", "11:00", "999", "0", "0", "0", "", "1", "0"]
    return lines


def drop_file_lines_door32(arguments, name, comm_type, handle):
    time_line = {"minutes": str(arguments.minutes), "seconds": str(arguments.minutes * 60),
                 "constant": "999"}[arguments.time_line]
    return [str(comm_type), str(handle), "38400", "Launcher BBS 1.0", "57", name, name.split(" ")[0], "50",
            time_line, "1", str(arguments.node)]


def write_drop_file(arguments, name, handle=-1, socket_call=False):
    """Writes the caller's drop file in the node directory; returns its path
    and whether it says local."""
    if arguments.drop == "door.sys":
        lines = drop_file_lines_door_sys(arguments, name)
        says_local = arguments.port.upper().rstrip(":") in ("COM0", "0")
        file_name = "DOOR.SYS"
    else:
        comm_type = arguments.comm_type if arguments.comm_type is not None else (2 if socket_call else 0)
        lines = drop_file_lines_door32(arguments, name, comm_type, handle)
        says_local = comm_type == 0
        file_name = "DOOR32.SYS"
    if arguments.lower_case_name:
        file_name = file_name.lower()
    end = "\r\n" if arguments.line_end == "crlf" else "\n"
    os.makedirs(arguments.node_dir, exist_ok=True)
    path = os.path.join(arguments.node_dir, file_name)
    # A BBS writes the file fresh for every call; an older spelling goes.
    for other in os.listdir(arguments.node_dir):
        if other.upper() == file_name.upper() and other != file_name:
            os.remove(os.path.join(arguments.node_dir, other))
    with open(path, "wb") as f:
        f.write("".join(line + end for line in lines).encode("cp437"))
    return path, says_local


def door_command(arguments, drop_path, switches):
    command = [arguments.door, "/D" + drop_path] + switches
    if arguments.time_switch is not None:
        command.append("/T%d" % arguments.time_switch)
    return command + list(arguments.extra)


def stderr_file(arguments):
    return open(os.path.join(arguments.node_dir, "door-stderr.log"), "w+b")


def append_result(arguments, record):
    if not arguments.result:
        return
    line = (json.dumps(record) + "\n").encode()
    fd = os.open(arguments.result, os.O_WRONLY | os.O_CREAT | os.O_APPEND, 0o644)
    try:
        os.write(fd, line)
    finally:
        os.close(fd)


def read_back(log):
    log.seek(0)
    return log.read().decode("latin-1")


def wait_for(process, seconds):
    """Waits for the door's end, at most seconds; True when it ended."""
    try:
        process.wait(seconds)
        return True
    except subprocess.TimeoutExpired:
        return False


class SignalsSeen:
    """The launcher outlives the hang-up it reports: SIGHUP and SIGTERM to
    itself are only noted. Handlers (not SIG_IGN) so that the door starts
    with the default actions."""

    def __init__(self):
        self.seen = []
        for number in (signal.SIGHUP, signal.SIGTERM):
            signal.signal(number, self.note)
        signal.signal(signal.SIGPIPE, signal.SIG_DFL)

    def note(self, number, _frame):
        self.seen.append((signal.Signals(number).name, time.monotonic()))


def serve_stdio(arguments):
    """The door on the launcher's own standard input/output."""
    signals = SignalsSeen()
    drop_path, says_local = write_drop_file(arguments, arguments.name)
    switches = ["/R"] if says_local else []
    record = {"mode": "stdio", "pid": os.getpid(), "pgid": os.getpgrp(), "drop_file": drop_path,
              "stdin_is_terminal": os.isatty(0)}
    if os.isatty(0):
        record["terminal_mode_before"] = termios.tcgetattr(0)[:4]
    with stderr_file(arguments) as log:
        command = door_command(arguments, drop_path, switches)
        record["command"] = command
        record["started"] = time.monotonic()
        append_result(arguments, dict(record, event="start"))
        process = subprocess.Popen(command, cwd=arguments.data, stderr=log)
        record["door_pid"] = process.pid
        if not wait_for(process, LONGEST_CALL):
            process.kill()
            process.wait()
            record["killed"] = True
        record["ended"] = time.monotonic()
        record["exit_code"] = process.returncode
        record["stderr"] = read_back(log)
    if os.isatty(0):
        try:
            record["terminal_mode_after"] = termios.tcgetattr(0)[:4]
            size = fcntl.ioctl(0, termios.TIOCGWINSZ, bytes(8))
            record["window_after"] = [int.from_bytes(size[at:at + 2], sys.byteorder) for at in (0, 2)]
        except (termios.error, OSError):
            pass  # the terminal is gone with the caller
    record["signals"] = signals.seen
    append_result(arguments, dict(record, event="end"))
    return 0


def serve_socket(arguments):
    """Accepts callers on 127.0.0.1, one after the other, and hands each
    connection to a door."""
    SignalsSeen()
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(4)
    port = listener.getsockname()[1]
    if arguments.port_file:
        temporary = arguments.port_file + ".new"
        with open(temporary, "w") as f:
            f.write("%d\n" % port)
        os.rename(temporary, arguments.port_file)
    callers = arguments.caller or [arguments.name]
    for call_number in range(arguments.calls):
        listener.settimeout(LONGEST_CALL)
        try:
            connection, _peer = listener.accept()
        except socket.timeout:
            break
        connection.settimeout(None)
        handle = connection.fileno()
        name = callers[min(call_number, len(callers) - 1)]
        drop_path, _ = write_drop_file(arguments, name, handle=handle, socket_call=True)
        switches = ["/H"] if arguments.handle_in_drop_file else ["/H%d" % handle]
        if arguments.telnet:
            switches.append("/I")
        record = {"mode": "socket", "call": call_number + 1, "caller": name, "handle": handle,
                  "drop_file": drop_path}
        with stderr_file(arguments) as log:
            command = door_command(arguments, drop_path, switches)
            record["command"] = command
            record["started"] = time.monotonic()
            process = subprocess.Popen(command, cwd=arguments.data, stdin=subprocess.DEVNULL,
                                       stdout=subprocess.DEVNULL, stderr=log, pass_fds=[handle])
            record["door_pid"] = process.pid
            append_result(arguments, dict(record, event="start"))
            if not wait_for(process, LONGEST_CALL):
                process.kill()
                process.wait()
                record["killed"] = True
            record["ended"] = time.monotonic()
            record["exit_code"] = process.returncode
            record["stderr"] = read_back(log)
        connection.close()
        append_result(arguments, dict(record, event="end"))
    listener.close()
    return 0


class RelayedDoor:
    """The door on a transport the launcher owns: a pseudo-terminal that is
    the door's controlling terminal (as forkpty gives it), or two pipes."""

    def __init__(self, arguments, command, log):
        self.transport = arguments.transport
        if self.transport == "pty":
            master, slave = os.openpty()

            def controlling_terminal():
                os.setsid()
                fcntl.ioctl(0, termios.TIOCSCTTY, 0)

            self.process = subprocess.Popen(command, cwd=arguments.data, stdin=slave, stdout=slave, stderr=log,
                                            preexec_fn=controlling_terminal)
            os.close(slave)
            self.to_door = master
            self.from_door = master
        else:
            self.process = subprocess.Popen(command, cwd=arguments.data, stdin=subprocess.PIPE,
                                            stdout=subprocess.PIPE, stderr=log, start_new_session=True)
            self.to_door = self.process.stdin.fileno()
            self.from_door = self.process.stdout.fileno()
        self.input_closed = False
        self.relayed = 0

    def close_input(self):
        if self.input_closed:
            return
        self.input_closed = True
        if self.transport == "pty":
            os.close(self.to_door)
            self.from_door = None
        else:
            self.process.stdin.close()

    def signal(self, number):
        if self.process.poll() is None:
            self.process.send_signal(number)
            return True
        return False

    def drain(self, forward_to):
        """Moves what the door wrote to forward_to; False at its end."""
        if self.from_door is None:
            return False
        try:
            chunk = os.read(self.from_door, 65536)
        except OSError:
            chunk = b""
        if not chunk:
            if self.transport == "pipe":
                self.process.stdout.close()
            elif not self.input_closed:
                self.close_input()
            self.from_door = None
            return False
        self.relayed += len(chunk)
        if forward_to is not None:
            try:
                os.write(forward_to, chunk)
            except OSError:
                pass
        return True


def serve_relay(arguments):
    """Relays the caller's bytes to a door on a transport of ours; when the
    caller's input ends, hangs the door up in the chosen style."""
    signals = SignalsSeen()
    drop_path, says_local = write_drop_file(arguments, arguments.name)
    switches = ["/R"] if says_local and arguments.transport == "pty" else []
    record = {"mode": "relay", "transport": arguments.transport, "hangup": arguments.hangup,
              "drop_file": drop_path}
    with stderr_file(arguments) as log:
        command = door_command(arguments, drop_path, switches)
        record["command"] = command
        record["started"] = time.monotonic()
        door = RelayedDoor(arguments, command, log)
        record["door_pid"] = door.process.pid
        append_result(arguments, dict(record, event="start"))
        pidfd = os.pidfd_open(door.process.pid)
        caller_open = True
        steps = []            # (when, what) still to do after the hang-up began
        deadline = record["started"] + LONGEST_CALL
        sent = []
        while door.process.poll() is None:
            now = time.monotonic()
            while steps and steps[0][0] <= now:
                _when, what = steps.pop(0)
                if what == "close":
                    door.close_input()
                    sent.append(("close", time.monotonic()))
                else:
                    number = getattr(signal, what)
                    if door.signal(number):
                        sent.append((what, time.monotonic()))
            if now >= deadline:
                door.signal(signal.SIGKILL)
                record["killed"] = True
                break
            stalled = arguments.stall_after is not None and door.relayed >= arguments.stall_after
            watched = [pidfd]
            if caller_open:
                watched.append(0)
            if door.from_door is not None and not stalled:
                watched.append(door.from_door)
            timeout = max(0.0, min(deadline, steps[0][0] if steps else deadline) - now)
            ready, _, _ = select.select(watched, [], [], timeout)
            if door.from_door is not None and door.from_door in ready:
                door.drain(1)
            if caller_open and 0 in ready:
                keys = os.read(0, 65536)
                if keys:
                    if not door.input_closed:
                        try:
                            os.write(door.to_door, keys)
                        except OSError:
                            pass
                    continue
                # The caller dropped: the BBS hangs the door up.
                caller_open = False
                began = time.monotonic()
                record["hangup_began"] = began
                if stalled and door.from_door is not None:
                    pending = fcntl.ioctl(door.from_door, termios.FIONREAD, b"\0\0\0\0")
                    record["pending_at_hangup"] = int.from_bytes(pending, sys.byteorder)
                deadline = began + LONGEST_AFTER_HANGUP + 2 * STEP_APART
                style = arguments.hangup
                if style == "close":
                    steps = [(began, "close")]
                elif style == "sighup-open":
                    steps = [(began, "SIGHUP")]
                elif style == "sighup-close":
                    steps = [(began, "SIGHUP"), (began + 0.05, "close")]
                else:
                    steps = [(began, "SIGHUP"), (began + STEP_APART, "SIGTERM"),
                             (began + 2 * STEP_APART, "SIGKILL")]
        door.process.wait()
        record["ended"] = time.monotonic()
        # What the door wrote before it ended is still the caller's (unless
        # the caller's connection stalled).
        while (arguments.stall_after is None and door.from_door is not None
               and select.select([door.from_door], [], [], 0)[0]):
            if not door.drain(1):
                break
        os.close(pidfd)
        record["exit_code"] = door.process.returncode
        record["steps"] = sent
        record["stderr"] = read_back(log)
    record["signals"] = signals.seen
    append_result(arguments, dict(record, event="end"))
    return 0


def main(argv):
    arguments = parse_arguments(argv)
    serve = {"stdio": serve_stdio, "socket": serve_socket, "relay": serve_relay}[arguments.serve]
    return serve(arguments)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
