"""The hang-ups that real BBS packages give a door while it waits at a
prompt, reproduced by our launcher in relay mode: the door on a
pseudo-terminal that is its controlling terminal, or on pipes; the caller
drops and the BBS then sends SIGHUP and leaves the input open, or sends
SIGHUP and closes the input, or sends SIGHUP, SIGTERM and SIGKILL five
seconds apart, or only closes the input. Every time the door must be gone
at once (before anything after the SIGHUP is due), with exit code 0, and
leave every file of the data
directory as it was, also in the middle of a turn, but for the roll that
the turn keeps once the dice are shown (kept_roll_test.py follows it)."""

import os
import statistics
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bbs_support import RelayLine, Site, join_game, log_on, reach_move_prompt, start_game  # noqa: E402
from door_call import AT_ONCE  # noqa: E402

TRANSPORTS = ("pty", "pipe")
STYLES = ("sighup-open", "sighup-close", "sighup-term-kill", "close")

# Drop files as different packages write them, taken in turn by the calls.
DROP_STYLES = (
    [],
    ["--lower-case-name", "--line-end", "lf", "--port", "COM0:"],
    ["--drop", "door32.sys", "--comm-type", "0", "--time-line", "seconds"],
    ["--drop", "door32.sys", "--lower-case-name", "--line-end", "lf", "--comm-type", "2", "--time-line",
     "constant", "--time-switch", "30"],
)


def at_title(line):
    line.expect("Hit Any Key...")


def at_menu(line):
    log_on(line)


def typing_a_game_to_join(line):
    log_on(line)
    line.send("4")
    line.expect("Game to join: ")
    line.send("1")
    line.expect("1")


def at_the_challenge_question(line):
    log_on(line)
    line.send("1")
    line.expect(" Select which game: ")
    line.send("1\r")
    line.expect("Do you want to take your turn now? ")
    line.send("y")
    line.expect("Would you like to challenge ANN LEE to double? (y/N)")


def at_the_move_prompt(line):
    log_on(line)
    reach_move_prompt(line, "ANN LEE")
    line.expect("Please enter your move (or '?' for help): ")


def after_a_refused_line(line):
    at_the_move_prompt(line)
    line.send("25-1\r")
    line.expect("Spike 25 does not exist in move 1")


def typing_a_move_line(line):
    at_the_move_prompt(line)
    line.send("24-2")
    line.expect("24-2")


PROMPTS = {
    "title": at_title,
    "menu": at_menu,
    "typing a game to join": typing_a_game_to_join,
    "turn: challenge question": at_the_challenge_question,
    "turn: move prompt": at_the_move_prompt,
    "turn: refused line": after_a_refused_line,
    "turn: typing a move line": typing_a_move_line,
}


class Hangups(unittest.TestCase):
    def setUp(self):
        self.site = Site()
        self.addCleanup(self.site.close)
        self.calls = 0
        # Ann starts game 1, Bob joins it: the next turn is Bob's.
        for name, play in (("Ann Lee", start_game), ("Bob Ray", join_game)):
            line = self.relay(name, "pipe", "close")
            play(line)
            self.assertEqual(line.finish(), 0)
            self.assert_clean_end(self.last_end())
        self.assertEqual(self.site.game_lines()[2], "BOB RAY")

    def relay(self, name, transport, style, *extra):
        node = 1 if name.startswith("Ann") else 2
        drop_style = DROP_STYLES[self.calls % len(DROP_STYLES)]
        self.calls += 1
        return RelayLine(self.site, self.site.launcher_arguments(
            node, name, "--serve", "relay", "--transport", transport, "--hangup", style, *drop_style, *extra))

    def last_end(self):
        return self.site.wait_for_ends(self.calls)[-1]

    def assert_clean_end(self, record):
        self.assertEqual(record["exit_code"], 0, record)
        self.assertEqual(record["stderr"], "", record)
        self.assertNotIn("killed", record)

    def hang_up_at(self, transport, style, reach, *extra):
        """One call of Bob's, hung up at the prompt that reach() leads to;
        returns the seconds from the hang-up to the door's end."""
        before = self.site.snapshot()
        line = self.relay("Bob Ray", transport, style, *extra)
        reach(line)
        line.hang_up()
        self.assertEqual(line.finish(), 0)
        record = self.last_end()
        self.assert_clean_end(record)
        took = record["ended"] - record["hangup_began"]
        self.assertLess(took, AT_ONCE, record)
        # The door was gone before anything after the SIGHUP was due.
        first_step = {"close": "close", "sighup-close": "SIGHUP"}.get(style, "SIGHUP")
        self.assertEqual([step for step, _ in record["steps"]][:1], [first_step], record)
        self.assertNotIn("SIGTERM", [step for step, _ in record["steps"]], record)
        # Each call starts from the same files: the kept roll goes.
        kept_roll = os.path.join(self.site.data, "Vgame1.rol")
        if os.path.exists(kept_roll):
            os.remove(kept_roll)
        self.assertEqual(self.site.snapshot(), before)
        return took

    def test_every_style_at_every_prompt_ends_the_door_at_once_and_touches_nothing(self):
        times = []
        for transport in TRANSPORTS:
            for style in STYLES:
                for prompt, reach in PROMPTS.items():
                    with self.subTest(transport=transport, style=style, prompt=prompt):
                        times.append(self.hang_up_at(transport, style, reach))
        # The turn was never taken: the game still waits for Bob's move.
        self.assertEqual(self.site.game_lines()[2], "BOB RAY")
        print("\n%d hang-ups: door gone after %.1f ms median, %.1f ms at most" %
              (len(times), statistics.median(times) * 1000, max(times) * 1000))

    def test_a_hang_up_while_the_door_cannot_send_ends_it_at_once(self):
        # The caller's connection stalls: the BBS stops taking the door's
        # output, the door fills the pseudo-terminal or pipe and waits to
        # send; then the caller drops. (Closing only the door's input of a
        # pipe is left out: the door still has typed-ahead keys to answer
        # and output to send, and waits for room as it should.)
        def flooding_the_menu(line):
            log_on(line)
            line.send("9" * 400)
            line.quiet_for(0.5)

        styles = [(transport, style) for transport in TRANSPORTS for style in STYLES
                  if not (transport == "pipe" and style == "close")]
        for transport, style in styles:
            with self.subTest(transport=transport, style=style):
                self.hang_up_at(transport, style, flooding_the_menu, "--stall-after", "3000")
                self.assertGreater(self.last_end()["pending_at_hangup"], 1000)

    def test_a_caller_who_stops_reading_and_never_hangs_up_is_ended_after_the_write_idle_limit(self):
        # The connection stalls and no hang-up ever comes (a frozen client, a
        # half-dead TCP connection): the door, with /W2, ends the call on its
        # own two seconds after the caller last took a byte.
        for transport in TRANSPORTS:
            with self.subTest(transport=transport):
                before = self.site.snapshot()
                line = self.relay("Bob Ray", transport, "close", "--stall-after", "3000", "--extra", "/W2")
                log_on(line)
                line.send("9" * 400)
                flooded = time.monotonic()
                # The door's own end, however late a loaded machine lets it
                # come: not before the limit, and never a hang-up's.
                record = self.site.wait_for_ends(self.calls, timeout=2.0 + AT_ONCE)[-1]
                self.assert_clean_end(record)
                self.assertNotIn("hangup_began", record)
                self.assertGreater(record["ended"] - flooded, 1.5, record)
                self.assertEqual(self.site.snapshot(), before)
                line.hang_up()
                line.finish()


# A program that stands in for a door which ignores SIGHUP: it shows the
# prompt and waits for keys.
DEAF_DOOR = """#!/usr/bin/python3
import os, signal
signal.signal(signal.SIGHUP, signal.SIG_IGN)
os.write(1, b"Hit Any Key...")
while os.read(0, 1):
    pass
"""


class LauncherSteps(unittest.TestCase):
    def test_a_door_that_ignores_sighup_gets_sigterm_five_seconds_later(self):
        site = Site()
        self.addCleanup(site.close)
        deaf = os.path.join(site.root, "deaf-door")
        with open(deaf, "w") as f:
            f.write(DEAF_DOOR)
        os.chmod(deaf, 0o755)
        for transport in TRANSPORTS:
            with self.subTest(transport):
                arguments = site.launcher_arguments(1, "Ann Lee", "--serve", "relay", "--transport", transport,
                                                    "--hangup", "sighup-term-kill")
                line = RelayLine(site, arguments + ["--door", deaf])
                line.expect("Hit Any Key...")
                line.hang_up()
                self.assertEqual(line.finish(), 0)
                record = site.wait_for_ends(TRANSPORTS.index(transport) + 1)[-1]
                steps = record["steps"]
                self.assertEqual([step for step, _ in steps], ["SIGHUP", "SIGTERM"])
                self.assertGreaterEqual(steps[1][1] - steps[0][1], 4.5)
                self.assertLess(steps[1][1] - steps[0][1], 5.0 + AT_ONCE)
                self.assertEqual(record["exit_code"], -15)


if __name__ == "__main__":
    unittest.main(verbosity=2)
