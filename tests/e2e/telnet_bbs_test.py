"""The door over a real telnet connection, as a Linux BBS serves it: Debian's
tcpserver in front of inetutils' telnetd, which runs our launcher on its
cooked pseudo-terminal; the launcher writes the caller's drop file and runs
the door there. Debian's telnet client, driven by pexpect, is the caller.
Then the door as a socket door behind the launcher, with and without telnet,
played over a plain Python socket."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bbs_support import (BINARY, DO, ECHO, SGA, WILL, ClientLine, Site, SocketLine, SocketServer,  # noqa: E402
                         TelnetServer, TelnetSocketLine, join_game, log_on, reach_move_prompt, start_game,
                         take_turn)
from door_call import AT_ONCE, DoorCall, write_door_sys  # noqa: E402

import pyte  # noqa: E402

# Drop-file styles of real packages: file name case, line ends, a local port
# on a stdio door (the launcher then adds /R), seconds or a constant where
# DOOR32.SYS wants minutes, a telnet comm type on a stdio door.
STYLES = {
    "DOOR.SYS, CR LF": ([], False),
    "door.sys, LF, COM0:": (["--lower-case-name", "--line-end", "lf", "--port", "COM0:"], True),
    "DOOR.SYS, 31 lines, COM0": (["--short-door-sys", "--port", "COM0"], True),
    "DOOR32.SYS, local, seconds": (["--drop", "door32.sys", "--comm-type", "0", "--time-line", "seconds"], True),
    "door32.sys, LF, telnet type, constant, /T": (["--drop", "door32.sys", "--lower-case-name", "--line-end", "lf",
                                                   "--comm-type", "2", "--time-line", "constant",
                                                   "--time-switch", "30"], False),
}


def today_text():
    today = time.localtime()
    return "%d/%d/%d" % (today.tm_mon, today.tm_mday, today.tm_year)


def render(screen_bytes):
    """What an 80 by 25 terminal shows for the bytes after the last form
    feed (the door's clear screen), as text lines."""
    screen = pyte.Screen(80, 25)
    stream = pyte.Stream(screen)
    stream.feed(screen_bytes.rsplit(b"\f", 1)[-1].decode("cp437"))
    return [line.rstrip() for line in screen.display]


class TelnetCase(unittest.TestCase):
    def setUp(self):
        self.site = Site()
        self.addCleanup(self.site.close)

    def server(self, node, name, style=()):
        return TelnetServer(self.site, self.site.config(node, name, *style))

    def assert_clean_end(self, record):
        self.assertEqual(record["exit_code"], 0, record)
        self.assertEqual(record["stderr"], "", record)
        self.assertNotIn("killed", record)


class TelnetCalls(TelnetCase):
    def test_two_callers_start_join_and_take_a_turn_over_telnet(self):
        ann = self.server(1, "Ann Lee")
        bob = self.server(2, "Bob Ray", STYLES["door32.sys, LF, telnet type, constant, /T"][0])

        start_game(ClientLine(self.site, ann.port))
        [start] = self.site.wait_for_ends(1)
        self.assert_clean_end(start)
        self.assertEqual(self.site.game_lines(), ["False", today_text(), "", "ANN LEE", "", "1", "False",
                                                  "0", "0", "0", "0"])
        # The door left telnetd's pseudo-terminal as it found it.
        self.assertTrue(start["stdin_is_terminal"])
        self.assertEqual(start["terminal_mode_after"], start["terminal_mode_before"])

        menu = join_game(ClientLine(self.site, bob.port))
        self.assertIn(b"It Is Your Turn In:        \x1b[1;36m  1\r\n", menu)
        self.assert_clean_end(self.site.wait_for_ends(2)[1])
        lines = self.site.game_lines()
        self.assertEqual(lines[2:5], ["BOB RAY", "ANN LEE", "BOB RAY"])
        self.assertEqual(len(lines), 35)

        before = self.site.game_lines()
        played = take_turn(ClientLine(self.site, bob.port), self.site, "BOB RAY", "ANN LEE")
        self.assert_clean_end(self.site.wait_for_ends(3)[2])
        after = self.site.game_lines()
        self.assertEqual(after[2], "ANN LEE")
        self.assertEqual(after[1], today_text())
        if played:
            self.assertNotEqual(after[11:], before[11:])
        print("\nover telnet: Bob played %r" % played)

    def test_the_caller_sees_the_same_screens_as_on_a_pipe(self):
        # Through telnetd and its pseudo-terminal, and straight to the door
        # with "/I" on the caller's own telnet connection.
        servers = (("telnetd", self.server(1, "Ann Lee").port),
                   ("socket door /I", SocketServer(self.site, 2, ["Ann Lee"], "--drop", "door32.sys",
                                                   "--telnet").port))
        for path, port in servers:
            with self.subTest(path):
                self.compare_screens_with_a_pipe(ClientLine(self.site, port), 9)
        for record in self.site.wait_for_ends(2):
            self.assert_clean_end(record)

    def compare_screens_with_a_pipe(self, telnet, node):
        os.makedirs(self.site.node_dir(node), exist_ok=True)
        pipe = DoorCall(self.site.data, write_door_sys(self.site.node_dir(node), "Ann Lee"))
        self.addCleanup(self.end_pipe_call, pipe)
        screens = []
        for keys, prompt in (("", "Hit Any Key..."), ("k", "Command: "), ("2", "(y/N) "), ("\r", "Command: "),
                             ("3", "Game to kill: "), ("\r", "Command: "), ("5", "Continue,Stop,Non-stop ? "),
                             ("s", "\b \r\n"), ("k", "Command: ")):
            telnet.send(keys)
            pipe.send(keys)
            over_telnet = telnet.expect(prompt)
            over_pipe = pipe.expect(prompt)
            if not screens:
                # Before the door starts, the client shows its own lines
                # (and telnetd's negotiation leaves a few NUL bytes).
                over_telnet = over_telnet[over_telnet.index(b"\f"):]
            self.assertEqual(over_telnet, over_pipe, prompt)
            screens.append(over_pipe)
        title = render(screens[0])
        self.assertEqual(title[1], "█                              Hollerwick BBS                                 █")
        self.assertEqual([len(row) for row in title[:8]], [79] * 8)
        self.assertEqual(title[13], "Hit Any Key...")
        menu = render(screens[1])
        self.assertEqual(menu[12], "Your Score is:               40")
        self.assertEqual(menu[16], "     3...Kill A Game                     7...View Scores")
        self.assertEqual(menu[19], "Command:")
        telnet.send("8")
        pipe.send("8")
        self.assertTrue(telnet.wait_closed())
        self.assertEqual(pipe.finish(), 0)

    @staticmethod
    def end_pipe_call(call):
        if call.process.poll() is None:
            call.process.kill()
        call.process.wait(5)
        for stream in (call.process.stdin, call.process.stdout, call.process.stderr):
            stream.close()

    def test_every_drop_file_style_gives_the_caller_the_door(self):
        for node, (style, (options, says_local)) in enumerate(STYLES.items(), start=1):
            with self.subTest(style):
                line = ClientLine(self.site, self.server(node, "Ann Lee", options).port)
                menu = log_on(line)
                # The caller was read from the drop file: the score is theirs.
                self.assertIn(b"Your Score is:               \x1b[1;36m40\r\n", menu)
                line.send("8")
                self.assertTrue(line.wait_closed())
                record = self.site.wait_for_ends(node)[-1]
                self.assert_clean_end(record)
                self.assertEqual("/R" in record["command"], says_local, record["command"])
                drop_name = os.path.basename(record["drop_file"])
                self.assertEqual(drop_name.islower(), "--lower-case-name" in options)
                with open(record["drop_file"], "rb") as f:
                    content = f.read()
                self.assertEqual(b"\r\n" in content, "lf" not in options)

    def test_enter_is_one_key_whether_the_client_sends_cr_nul_cr_lf_or_cr(self):
        server = self.server(1, "Ann Lee")
        # The client in binary mode sends CR; in network ASCII CR NUL, or
        # CR LF after "toggle crlf". telnetd turns the last two into CR.
        client_modes = (("CR (binary)", ()), ("CR NUL", ("toggle outbinary",)),
                        ("CR LF", ("toggle outbinary", "toggle crlf")))
        lines = []
        for mode, commands in client_modes:
            line = ClientLine(self.site, server.port)
            log_on(line)
            for command in commands:
                line.command(command)
            lines.append((mode, line))
        # A raw telnet connection that negotiates binary reaches the door's
        # terminal unchanged: every Enter of the kit arrives as sent.
        for enter in (b"\r\n", b"\r\0", b"\r", b"\n"):
            line = TelnetSocketLine(self.site, server.port, we_do=(BINARY,))
            line.enter = enter
            log_on(line)
            lines.append(("raw %r" % enter, line))
        for mode, line in lines:
            with self.subTest(mode):
                self.check_enter(line)
        for mode, line in lines:
            line.send("8")
            self.assertTrue(line.wait_closed(), mode)
        for record in self.site.wait_for_ends(len(lines)):
            self.assert_clean_end(record)

    def check_enter(self, line):
        # A typed line ends with one Enter, echoed as one line end, and the
        # door then waits: nothing of the Enter is left over as a key.
        line.send("1")
        line.expect(" Select which game: ")
        line.send("12")
        line.press_enter()
        self.assertEqual(line.expect(" That game does not exist!"), b"12\r\n\r\n That game does not exist!")
        self.assertEqual(line.quiet_for(0.3), b"")
        line.send("k")
        line.expect("Command: ")
        # Enter as a key: "No!" at the start prompt, then one menu only.
        line.send("2")
        line.expect("(y/N) ")
        line.press_enter()
        line.expect("No!\r\n")
        line.expect("Command: ")
        self.assertEqual(line.quiet_for(0.3), b"")

    def test_resizing_the_callers_window_changes_nothing(self):
        # The client reports the new size, telnetd sets it on the door's
        # terminal and the kernel signals SIGWINCH, here in the middle of a
        # typed line.
        line = ClientLine(self.site, self.server(1, "Ann Lee").port)
        log_on(line)
        line.send("1")
        line.expect(" Select which game: ")
        line.send("1")
        line.expect("1")
        for rows, columns in ((30, 100), (25, 80), (50, 132)):
            line.child.setwinsize(rows, columns)
            self.assertEqual(line.quiet_for(0.2), b"")
        line.send("2\r")
        self.assertEqual(line.expect(" That game does not exist!"), b"2\r\n\r\n That game does not exist!")
        line.send("k8")
        self.assertTrue(line.wait_closed())
        record = self.site.wait_for_ends(1)[0]
        self.assert_clean_end(record)
        # The last size did reach the door's terminal.
        self.assertEqual(record["window_after"], [50, 132])

    def test_callers_on_six_nodes_start_games_at_the_same_moment(self):
        names = ["Caller%d Node" % node for node in range(1, 7)]
        lines = []
        for node, name in enumerate(names, start=1):
            line = TelnetSocketLine(self.site, self.server(node, name).port, we_do=(BINARY,))
            log_on(line)
            line.send("2")
            line.expect("Do You Still Want To Continue (y/N) ")
            lines.append(line)
        for line in lines:
            line.send("y")
        for line in lines:
            line.expect("Sorting Game Database.....")
            line.expect("Command: ")
            line.send("8")
            self.assertTrue(line.wait_closed())
        for record in self.site.wait_for_ends(len(names)):
            self.assert_clean_end(record)
        with open(os.path.join(self.site.data, "Vellgame.gam"), "rb") as f:
            self.assertEqual(f.read(), b"0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\nend\r\n")
        starters = sorted(self.site.game_lines(number)[3] for number in range(1, 7))
        self.assertEqual(starters, sorted(name.upper() for name in names))

    def test_closing_the_client_ends_the_door_within_a_second_and_touches_no_file(self):
        ann, bob = self.server(1, "Ann Lee"), self.server(2, "Bob Ray")
        start_game(ClientLine(self.site, ann.port))
        join_game(ClientLine(self.site, bob.port))
        ends = 2

        def at_menu(line):
            log_on(line)

        def at_join_prompt(line):
            log_on(line)
            line.send("4")
            line.expect("Game to join: ")
            line.send("1")

        def at_move_prompt(line):
            log_on(line)
            reach_move_prompt(line, "ANN LEE")
            line.expect("Please enter your move (or '?' for help): ")

        took = []
        for name, reach in (("title", lambda line: line.expect("Hit Any Key...")), ("menu", at_menu),
                            ("join prompt", at_join_prompt), ("move prompt", at_move_prompt)):
            with self.subTest(name):
                line = ClientLine(self.site, bob.port)
                reach(line)
                before = self.site.snapshot()
                closed = time.monotonic()
                line.close()
                ends += 1
                record = self.site.wait_for_ends(ends, timeout=AT_ONCE)[-1]
                self.assert_clean_end(record)
                took.append(record["ended"] - closed)
                self.assertEqual(self.site.snapshot(), before)
        self.assertEqual(self.site.game_lines()[2], "BOB RAY")
        print("\nclient closed: door gone after %.0f ms at most" % (max(took) * 1000))


class SocketDoor(TelnetCase):
    """The launcher as a BBS that hands the caller's connection to the door:
    "/H<fd>" or "/H" with the handle on line 2 of DOOR32.SYS, with or without
    "/I"."""

    def play(self, extra, telnet, enters):
        ann = SocketServer(self.site, 1, ["Ann Lee"], "--drop", "door32.sys", *extra)
        bob = SocketServer(self.site, 2, ["Bob Ray", "Bob Ray"], "--drop", "door32.sys", "--lower-case-name",
                           "--line-end", "lf", *extra)

        def connect(server, enter):
            line = TelnetSocketLine(self.site, server.port, we_do=()) if telnet else SocketLine(self.site, server.port)
            line.enter = enter
            return line

        first = connect(ann, enters[0])
        start_game(first)
        self.assertTrue(first.wait_closed())
        join_game(connect(bob, enters[1]))
        turn = connect(bob, enters[2])
        take_turn(turn, self.site, "BOB RAY", "ANN LEE")
        self.assertTrue(turn.wait_closed())
        records = self.site.wait_for_ends(3)
        for record in records:
            self.assert_clean_end(record)
            with open(record["drop_file"], "rb") as f:
                lines = f.read().decode().splitlines()
            self.assertEqual(lines[0], "2")
            self.assertEqual(int(lines[1]), record["handle"])
            switch = "/H" if "--handle-in-drop-file" in extra else "/H%d" % record["handle"]
            self.assertIn(switch, record["command"])
            self.assertEqual("/I" in record["command"], telnet)
        self.assertEqual(self.site.game_lines()[2], "ANN LEE")
        if telnet:
            # The door asked for character mode with its own echo.
            self.assertEqual(first.received_commands[:2], [(WILL, ECHO), (WILL, SGA)])
            self.assertNotIn(DO, [verb for verb, _ in first.received_commands])

    def test_start_join_and_turn_on_a_plain_socket_handed_over_by_number(self):
        self.play([], False, (b"\r", b"\r\n", b"\n"))

    def test_start_join_and_turn_on_a_plain_socket_named_in_the_drop_file(self):
        self.play(["--handle-in-drop-file"], False, (b"\r\n", b"\r", b"\r\n"))

    def test_start_join_and_turn_over_telnet_on_a_socket_handed_over_by_number(self):
        self.play(["--telnet"], True, (b"\r\0", b"\r\n", b"\r\0"))

    def test_start_join_and_turn_over_telnet_on_a_socket_named_in_the_drop_file(self):
        self.play(["--telnet", "--handle-in-drop-file"], True, (b"\r\n", b"\r\0", b"\r"))

    def test_start_join_and_turn_with_the_connection_as_standard_input_output(self):
        # tcpserver runs the launcher with the socket as its standard
        # input/output; the door takes it as a stdio call.
        ann = TelnetServer(self.site, self.site.config(1, "Ann Lee"), telnetd=False)
        bob = TelnetServer(self.site, self.site.config(2, "Bob Ray", "--drop", "door32.sys"), telnetd=False)
        start_game(SocketLine(self.site, ann.port))
        join_game(SocketLine(self.site, bob.port))
        turn = SocketLine(self.site, bob.port)
        log_on(turn)
        reach_move_prompt(turn, "ANN LEE")
        turn.expect("Please enter your move (or '?' for help): ")
        before = self.site.snapshot()
        closed = time.monotonic()
        turn.close()
        records = self.site.wait_for_ends(3)
        for record in records:
            self.assert_clean_end(record)
            self.assertFalse(record["stdin_is_terminal"])
        self.assertLess(records[2]["ended"] - closed, AT_ONCE)
        self.assertEqual(self.site.snapshot(), before)
        take_turn(SocketLine(self.site, bob.port), self.site, "BOB RAY", "ANN LEE")
        self.assert_clean_end(self.site.wait_for_ends(4)[3])
        self.assertEqual(self.site.game_lines()[2], "ANN LEE")

    def test_debians_telnet_client_plays_on_the_socket_door_with_telnet(self):
        # The door does the protocol itself: the client stays in network
        # ASCII and sends Enter as CR NUL, or CR LF after "toggle crlf".
        ann = SocketServer(self.site, 1, ["Ann Lee"], "--drop", "door32.sys", "--telnet")
        bob = SocketServer(self.site, 2, ["Bob Ray", "Bob Ray"], "--drop", "door32.sys", "--telnet",
                           "--handle-in-drop-file")
        start_game(ClientLine(self.site, ann.port))
        join_game(ClientLine(self.site, bob.port, before_open=("toggle crlf",)))
        take_turn(ClientLine(self.site, bob.port), self.site, "BOB RAY", "ANN LEE")
        for record in self.site.wait_for_ends(3):
            self.assert_clean_end(record)
        self.assertEqual(self.site.game_lines()[2], "ANN LEE")


if __name__ == "__main__":
    unittest.main(verbosity=2)
