"""What the BBS-side end-to-end tests share: a site (data directory, node
directories, the launcher's results), callers on a telnet client, on a
socket with or without telnet, or on the launcher's relay, and the start,
join and turn that every caller plays through the same prompts."""

import json
import os
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

import pexpect

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from door_call import make_data_dir  # noqa: E402
from expect_stream import AT_ONCE, ExpectStream, encoded  # noqa: E402

VELLGAME = os.environ.get("VELLGAME", "")
PICK_LINE = os.environ.get("VELL_PICK_LINE", "")
PYTHON = "/usr/bin/python3"
LAUNCHER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bbs_launcher.py")

IAC, DONT, DO, WONT, WILL, SB, SE = 255, 254, 253, 252, 251, 250, 240
BINARY, ECHO, SGA = 0, 1, 3
ESC = b"\x1b"
PIP = b"\xfe"


def group_alive(pgid):
    """Whether a process group has a member that is not a zombie."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[2]) == pgid and fields[0] != "Z":
            return True
    return False


def stop_group(pgid):
    """Ends a process group of ours: SIGTERM, then SIGKILL; bounded."""
    for number in (signal.SIGTERM, signal.SIGKILL):
        if not group_alive(pgid):
            return
        try:
            os.killpg(pgid, number)
        except (ProcessLookupError, PermissionError):
            return
        for _ in range(40):
            if not group_alive(pgid):
                return
            time.sleep(0.025)


class Site:
    """A BBS's door set-up for one test: the data directory that every node
    shares, a directory per node, the launcher's result file, and every
    process group started for it (ended by close())."""

    def __init__(self, scores=("ANN LEE", "40", "BOB RAY", "7")):
        self.root = tempfile.mkdtemp(prefix="vell-bbs-")
        self.data = make_data_dir(scores=scores)
        self.results = os.path.join(self.root, "results.jsonl")
        self.groups = []      # process group ids of ours
        self.processes = []   # our own children among them
        self.closers = []

    def node_dir(self, node):
        return os.path.join(self.root, "node%d" % node)

    def launcher_arguments(self, node, name, *extra):
        return ["--door", VELLGAME, "--data", self.data, "--node-dir", self.node_dir(node), "--node", str(node),
                "--name", name, "--result", self.results] + list(extra)

    def config(self, node, name, *extra):
        """A launcher configuration file (telnetd's -E line holds only its
        path)."""
        path = os.path.join(self.root, "node%d.json" % node)
        with open(path, "w") as f:
            json.dump(self.launcher_arguments(node, name, *extra), f)
        return path

    def records(self):
        if not os.path.exists(self.results):
            return []
        with open(self.results) as f:
            return [json.loads(line) for line in f if line.strip()]

    def wait_for_ends(self, count, timeout=AT_ONCE):
        """Waits until count calls have ended; returns their end records."""
        deadline = time.monotonic() + timeout
        while True:
            ends = [record for record in self.records() if record["event"] == "end"]
            if len(ends) >= count:
                return ends
            if time.monotonic() >= deadline:
                raise AssertionError("only %d of %d calls ended; results: %r" % (len(ends), count, self.records()))
            time.sleep(0.01)

    def snapshot(self):
        """Every file of the data directory but the lock file: name, bytes
        and modification time."""
        files = {}
        for name in sorted(os.listdir(self.data)):
            path = os.path.join(self.data, name)
            if os.path.isfile(path) and name.lower() != "vellgame.lck":
                with open(path, "rb") as f:
                    files[name] = (f.read(), os.stat(path).st_mtime_ns)
        return files

    def game_lines(self, number=1):
        with open(os.path.join(self.data, "Vgame%d.gam" % number), "rb") as f:
            content = f.read()
        assert content.endswith(b"\r\n"), content[-10:]
        return content.decode("cp437").split("\r\n")[:-1]

    def start_group(self, command, **options):
        """Starts a command in a process group of its own, ended at close()."""
        process = subprocess.Popen(command, start_new_session=True, **options)
        self.groups.append(process.pid)
        self.processes.append(process)
        return process

    def close(self):
        for closer in reversed(self.closers):
            closer()
        # Launchers that telnetd started lead sessions of their own.
        for record in self.records():
            if record.get("event") == "start" and record.get("pgid"):
                self.groups.append(record["pgid"])
        for pgid in reversed(self.groups):
            stop_group(pgid)
        for process in self.processes:
            process.wait(5)
            for stream in (process.stdin, process.stdout, process.stderr):
                if stream is not None:
                    stream.close()
        shutil.rmtree(self.root, ignore_errors=True)
        shutil.rmtree(self.data, ignore_errors=True)


class Line(ExpectStream):
    """The caller's end of a connection: collects what arrives and waits for
    expected bytes. Subclasses read one chunk in receive()."""

    enter = b"\r"

    def send(self, keys):
        raise NotImplementedError

    def press_enter(self):
        self.send(self.enter)


class ClientLine(Line):
    """Debian's telnet client on a pseudo-terminal, driven by pexpect; the
    bytes are what the client writes to the caller's terminal."""

    def __init__(self, site, port, before_open=()):
        super().__init__()
        # "-c": no .telnetrc of the user running the tests.
        self.child = pexpect.spawn("/usr/bin/telnet", ["-c"], timeout=10, dimensions=(25, 80))
        site.closers.append(self.close)
        for command in before_open:
            self.at_prompt(command)
        self.at_prompt("open 127.0.0.1 %d" % port)
        self.expect("Escape character is ")

    def at_prompt(self, command):
        self.expect("telnet> ")
        self.send(command + "\r")

    def command(self, command):
        """The client's own command, given through its escape character."""
        self.send(b"\x1d")
        self.at_prompt(command)
        self.expect(command.encode() + b"\r\n")

    def receive(self, timeout):
        try:
            return self.child.read_nonblocking(65536, timeout)
        except pexpect.TIMEOUT:
            return None
        except pexpect.EOF:
            return b""

    def send(self, keys):
        self.child.send(encoded(keys))

    def close(self):
        if self.child.isalive() or not self.child.closed:
            self.child.close(force=True)


class SocketLine(Line):
    """A plain connection to a socket door: bytes as they are."""

    def __init__(self, site, port):
        super().__init__()
        self.socket = socket.create_connection(("127.0.0.1", port), timeout=10)
        site.closers.append(self.close)

    def raw_receive(self, timeout):
        ready, _, _ = select.select([self.socket], [], [], timeout)
        if not ready:
            return None
        try:
            return self.socket.recv(65536)
        except OSError:
            return b""

    def receive(self, timeout):
        return self.raw_receive(timeout)

    def send(self, keys):
        self.socket.sendall(encoded(keys))

    def close(self):
        self.socket.close()
        self.closed = True


class TelnetSocketLine(SocketLine):
    """A telnet connection answered by hand: the commands are taken out of
    what arrives (also when split across reads), a doubled 255 is one data
    byte, and option requests get the answers of a client that wants
    character mode: we do BINARY (when asked) and take ECHO, SGA and BINARY
    from the other side; everything else is refused."""

    def __init__(self, site, port, we_do=(BINARY,), they_may=(ECHO, SGA, BINARY)):
        self.we_do = set(we_do)
        self.they_may = set(they_may)
        self.pending = b""
        self.received_commands = []
        self.answered = set()
        super().__init__(site, port)

    def answer(self, verb, option):
        if verb == DO:
            reply = WILL if option in self.we_do else WONT
        elif verb == WILL:
            reply = DO if option in self.they_may else DONT
        else:
            return
        if (verb, option) not in self.answered:
            self.answered.add((verb, option))
            self.socket.sendall(bytes([IAC, reply, option]))

    def receive(self, timeout):
        chunk = self.raw_receive(timeout)
        if not chunk:
            return chunk
        data = self.pending + chunk
        self.pending = b""
        plain = bytearray()
        at = 0
        while at < len(data):
            byte = data[at]
            if byte != IAC:
                plain.append(byte)
                at += 1
                continue
            if at + 1 >= len(data):
                self.pending = data[at:]
                break
            verb = data[at + 1]
            if verb == IAC:
                plain.append(IAC)
                at += 2
            elif verb in (WILL, WONT, DO, DONT):
                if at + 2 >= len(data):
                    self.pending = data[at:]
                    break
                self.received_commands.append((verb, data[at + 2]))
                self.answer(verb, data[at + 2])
                at += 3
            elif verb == SB:
                end = data.find(bytes([IAC, SE]), at + 2)
                if end < 0:
                    self.pending = data[at:]
                    break
                self.received_commands.append((SB, data[at + 2:end]))
                at = end + 2
            else:
                self.received_commands.append((verb, None))
                at += 2
        # Commands alone are no data, and no end of the connection.
        return bytes(plain) if plain else None


class RelayLine(Line):
    """The launcher in relay mode, run by the test on pipes: the test is the
    caller's side of the BBS, and closing the launcher's input is the
    caller's hang-up."""

    def __init__(self, site, arguments):
        super().__init__()
        self.process = site.start_group([PYTHON, LAUNCHER] + arguments, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        os.set_blocking(self.process.stdout.fileno(), False)
        site.closers.append(self.close)

    def receive(self, timeout):
        ready, _, _ = select.select([self.process.stdout], [], [], timeout)
        if not ready:
            return None
        try:
            return os.read(self.process.stdout.fileno(), 65536)
        except BlockingIOError:
            return None

    def send(self, keys):
        self.process.stdin.write(encoded(keys))
        self.process.stdin.flush()

    def hang_up(self):
        self.process.stdin.close()

    def finish(self, timeout=30.0):
        self.wait_closed(timeout)
        return self.process.wait(timeout)

    def close(self):
        for stream in (self.process.stdin, self.process.stdout, self.process.stderr):
            try:
                stream.close()
            except OSError:
                pass


class TelnetServer:
    """Debian's tcpserver on 127.0.0.1 in front of inetutils' telnetd, which
    runs the launcher on its pseudo-terminal for every connection; without
    telnetd, tcpserver gives the launcher (and the door) the connection
    itself as standard input/output."""

    def __init__(self, site, config, telnetd=True):
        launcher = [PYTHON, LAUNCHER, "--config", config]
        if telnetd:
            launcher = ["/usr/sbin/telnetd", "-h", "-E", " ".join(launcher)]
        command = ["/usr/bin/tcpserver", "-1", "-R", "-H", "-l", "localhost", "127.0.0.1", "0"] + launcher
        self.process = site.start_group(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        ready, _, _ = select.select([self.process.stdout], [], [], 10)
        if not ready:
            raise AssertionError("tcpserver did not tell its port")
        self.port = int(self.process.stdout.readline().decode().strip())


class SocketServer:
    """The launcher serving socket doors on 127.0.0.1 (calls one after the
    other, each caller named in turn)."""

    def __init__(self, site, node, callers, *extra):
        port_file = os.path.join(site.root, "port%d" % node)
        arguments = site.launcher_arguments(node, callers[0], "--serve", "socket", "--port-file", port_file,
                                            "--calls", str(len(callers)), *extra)
        for name in callers:
            arguments += ["--caller", name]
        self.process = site.start_group([PYTHON, LAUNCHER] + arguments, stdin=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while not os.path.exists(port_file):
            if time.monotonic() >= deadline or self.process.poll() is not None:
                raise AssertionError("the socket launcher did not tell its port")
            time.sleep(0.01)
        with open(port_file) as f:
            self.port = int(f.read())


# The start, the join and the turn, through the door's prompts.

def log_on(line):
    line.expect("Hit Any Key...")
    line.send("k")
    return line.expect("Command: ")


def quit_door(line):
    line.send("8")
    line.expect("\f")


def start_game(line):
    """The caller starts game 1 and leaves."""
    log_on(line)
    line.send("2")
    line.expect("Do You Still Want To Continue (y/N) ")
    line.send("y")
    line.expect("Yes!\r\n")
    line.expect("Sorting Game Database.....")
    line.expect("Command: ")
    quit_door(line)


def join_game(line, number=1):
    """The caller joins the game (Enter is yes) and leaves; returns the
    menu shown after the join."""
    log_on(line)
    line.send("4")
    listed = line.expect("Game to join: ")
    assert b"Games you can join: \x1b[1;36m %d\r\n" % number in listed, listed
    line.send(str(number))
    line.press_enter()
    line.expect("Do you still want to join this game? y/N")
    line.press_enter()
    line.expect(" Yes!\r\n")
    line.expect("Game is initialized and ready to play!")
    line.send("k")
    menu = line.expect("Command: ")
    quit_door(line)
    return menu


def dice_on_screen(board):
    """The two dice, from the pips beside the board: die 1 in screen lines 6
    to 8 after the heading, die 2 in lines 12 to 14, each after the blue
    background."""
    lines = board.split(b"\r\n")
    heading = next(i for i, text in enumerate(lines) if text.endswith(b"Hollerwick BBS Backgammon"))

    def face(rows):
        return sum(lines[heading + row].rsplit(ESC + b"[44m", 1)[-1].count(PIP) for row in rows)
    return face((5, 6, 7)), face((11, 12, 13))


def pick_line(site, name, dice):
    result = subprocess.run([PICK_LINE, os.path.join(site.data, "Vgame1.gam"), name, str(dice[0]), str(dice[1])],
                            capture_output=True, check=True, timeout=30)
    return result.stdout.decode().strip()


def reach_move_prompt(line, opponent):
    """From the menu into the caller's turn up to the roll; returns the
    board with the dice. The roll kept from a visit broken off after it
    comes at once, without the challenge question."""
    line.send("1")
    line.expect(" Select which game: ")
    line.send("1")
    line.press_enter()
    line.expect("Do you want to take your turn now? ")
    line.send("y")
    asked, _ = line.expect_first("Would you like to challenge %s to double? (y/N)" % opponent, "\f")
    if asked == 0:
        line.send("n")
    board = line.expect("Hollerwick BBS Backgammon")
    return board + line.expect("Player O is ")


def take_turn(line, site, name, opponent):
    """The caller takes the turn in game 1 with an accepted line (or sees
    that the roll has no move) and leaves; returns the line played."""
    log_on(line)
    board = reach_move_prompt(line, opponent)
    dice = dice_on_screen(board)
    assert all(1 <= die <= 6 for die in dice), dice
    picked = pick_line(site, name, dice)
    if picked:
        line.expect("Please enter your move (or '?' for help): ")
        line.send(picked)
        line.press_enter()
        line.expect("Hit any key...")
    else:
        line.expect("Sorry but you have no move!")
    line.send("k")
    line.expect("Command: ")
    quit_door(line)
    return picked
