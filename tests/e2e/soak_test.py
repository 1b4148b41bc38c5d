"""Sixteen nodes at once against one data directory, for a bounded time
(SOAK_SECONDS, 40 by default): callers come and go, start, join and kill
games, take turns with a move line the door accepts, challenge and answer
doubles, sometimes hang up in the middle, and the nightly maintenance pass
runs halfway through. Afterwards every door run has ended with exit code 0
and nothing on standard error, and the index, the game files and the score
file agree with each other and with the wins the callers saw."""

import datetime
import os
import random
import shutil
import subprocess
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from door_call import CONTROL_LINES, VELLGAME, make_data_dir, write_door_sys  # noqa: E402
from soak_caller import (START_POSITION, Caller, check_data_dir, dice_on_screen, game_lines,  # noqa: E402
                         game_points, listed_after, menu_status, pick_line, read_lines, write_file)

NODES = 16
SECONDS = float(os.environ.get("SOAK_SECONDS", "40"))
PLAYERS = ["ANN LEE", "BOB RAY", "CAL DIX", "DOT FAY", "EVA GUY", "FRED HOY", "GIL IVES", "HAL JAY", "IDA KAY",
           "JON LOY", "KIM MAE", "LEN NED", "MAY OAK", "NAT PAM", "OLA QUIN", "PAT ROE", "QUE SAL", "RON TAY",
           "SUE UMA", "TED VAL", "UMA WEN", "VIC XAN", "WES YUL", "XIA ZED"]
OLD_X, OLD_O = "OLD TIMER", "OLD HAND"
SEEDED_FINISHED = 7

TURN_PROMPT = "Do you want to take your turn now? "
MOVE_PROMPT = "Please enter your move (or '?' for help): "
CHANGED_ELSEWHERE = b"changed on another node"
WIN_TEXT = b"Just a second while I write you score and sort the score file!"


def near_the_end(today, turn_is_x, cube, offered):
    """A game in which both sides are bearing off their last pieces."""
    spikes = ["0.0"] * 24
    spikes[0], spikes[1] = "2.1", "2.1"      # O's last two pieces, on 1 and 2
    spikes[22], spikes[23] = "1.1", "1.1"    # X's last two, on 23 and 24
    x, o = PLAYERS[2 * (cube % 6)], PLAYERS[2 * (cube % 6) + 1]
    return game_lines("False", today, x if turn_is_x else o, x, o, cube, offered, homes=(13, 13), spikes=spikes)


class Ledger:
    """What the callers saw, shared by the nodes."""

    def __init__(self):
        self.lock = threading.Lock()
        self.wins = []          # (player, game number, points)
        self.runs = []          # (player, exit code, standard error)
        self.counts = {}
        self.free_players = list(PLAYERS)

    def count(self, what):
        with self.lock:
            self.counts[what] = self.counts.get(what, 0) + 1

    def take_player(self, rng):
        """A caller who is on no other node now."""
        with self.lock:
            player = rng.choice(self.free_players)
            self.free_players.remove(player)
            return player

    def give_back(self, player):
        with self.lock:
            self.free_players.append(player)


class Node:
    """One BBS node: a caller after another until the time is up."""

    def __init__(self, test, data, number, ledger, deadline):
        self.test = test
        self.data = data
        self.number = number
        self.ledger = ledger
        self.deadline = deadline
        self.rng = random.Random(number * 7919 + int(time.time()))
        self.folder = os.path.join(data, "node%d" % number)
        os.mkdir(self.folder)
        self.failure = None

    def run(self):
        try:
            while time.monotonic() < self.deadline:
                player = self.ledger.take_player(self.rng)
                try:
                    self.visit(player)
                finally:
                    self.ledger.give_back(player)
        except BaseException as error:  # reported by the test
            self.failure = error

    def visit(self, player):
        drop = write_door_sys(self.folder, player.title(), node=self.number)
        call = Caller(self.data, drop)
        try:
            call.expect("Hit Any Key...", timeout=30)
            call.send("k")
            menu = call.expect("Command: ", timeout=30)
            hung_up = False
            for _ in range(self.rng.randint(1, 3)):
                if self.rng.random() < 0.04:
                    call.hang_up()
                    hung_up = True
                    self.ledger.count("hang-ups")
                    break
                menu = self.act(call, player, menu_status(menu))
            if not hung_up:
                call.send("8")
            code = call.finish(timeout=30)
            error = call.stderr()
        finally:
            call.close()
        with self.ledger.lock:
            self.ledger.runs.append((player, code, error))

    def act(self, call, player, status):
        turns = status["It Is Your Turn In:"]
        roll = self.rng.random()
        if turns and roll < 0.8:
            return self.take_turn(call, player, self.rng.choice(turns))
        if roll < 0.45:
            self.join(call)
        elif roll < 0.6:
            self.kill(call)
        elif roll < 0.65:
            # At most 25 players: the listing is one page, which waits for a key.
            call.send("7")
            call.expect("View Scores")
            call.send("k")
            self.ledger.count("score listings")
        else:
            self.start(call)
        return call.expect("Command: ", timeout=30)

    def start(self, call):
        call.send("2")
        seen, _ = call.expect_any(["Do You Still Want To Continue (y/N) ",
                                   "games is the most that on individual can play."])
        if seen == 1:
            self.ledger.count("refused over the limit")
            call.send("k")
            return
        call.send(self.rng.choice("yY x"))
        seen, _ = call.expect_any(["Sorting Game Database.....",
                                   "  Sorry but the maximum amount of games is being played!"])
        if seen == 1:
            self.ledger.count("refused: every number taken")
            call.send("k")
        else:
            self.ledger.count("games started")

    def join(self, call):
        call.send("4")
        joinable = listed_after(call.expect("Game to join: "), "Games you can join: ")
        if not joinable:
            call.send("\r")
            return
        call.send("%d\r" % self.rng.choice(joinable))
        seen, _ = call.expect_any(["Do you still want to join this game? y/N", " Sorry but you can't join that game!",
                                   "   Sorry but that game does not exist!"])
        if seen != 0:
            self.ledger.count("joins refused (changed meanwhile)")
            call.send("k")
            return
        call.send(self.rng.choice(["y", "\r"]))
        seen, _ = call.expect_any(["Game is initialized and ready to play!", " Sorry but you can't join that game!"])
        self.ledger.count("games joined" if seen == 0 else "joins refused (changed meanwhile)")
        call.send("k")

    def kill(self, call):
        call.send("3")
        killable = listed_after(call.expect("Game to kill: "), "Games you can kill: ")
        if not killable:
            call.send("\r")
            return
        call.send("%d\r" % self.rng.choice(killable))
        seen, _ = call.expect_any(["Killing game number", "Sorry but you can't kill game number",
                                   "That game does not exist!"])
        if seen == 0:
            self.ledger.count("games killed")
        else:
            self.ledger.count("kills refused (changed meanwhile)")
            call.send("k")

    def take_turn(self, call, player, number):
        call.send("1")
        call.expect(" Select which game: ")
        call.send("%d\r" % number)
        seen, _ = call.expect_any([TURN_PROMPT, "Hit any key to continue...", " That game does not exist!"])
        if seen != 0:
            # Only this caller plays this game, so the turn cannot have gone.
            raise AssertionError("game %d, where it was %s's turn, showed no turn prompt" % (number, player))
        path = os.path.join(self.data, "Vgame%d.gam" % number)
        before = read_lines(path)
        turn_start = len(call.output)
        call.send("y")
        while True:
            seen, chunk = call.expect_any([" has challenged the double.  Do you accept? (y/N)", "to double? (y/N)",
                                           "  Hit any key to continue", MOVE_PROMPT, "Sorry but you have no move!"])
            if seen in (0, 1):
                call.send(self.rng.choice("yYnN\r"))
                continue
            if seen == 2:
                call.send("k")
                continue
            break
        board = chunk
        if seen == 4:
            self.ledger.count("turns without a move")
            call.send("k")
        else:
            die1, die2 = dice_on_screen(board)
            line = pick_line(path, player, die1, die2)
            self.test.assertTrue(line, "the door asked for a move the picker cannot find (%d, %d)" % (die1, die2))
            call.send(line + "\r")
            _, tail = call.expect_any(["Hit any key...\r\n"])
            if WIN_TEXT in tail:
                after = read_lines(path)
                with self.ledger.lock:
                    self.ledger.wins.append((player, number, game_points(after)))
            call.send("k")
            self.ledger.count("turns played")
        menu = call.expect("Command: ", timeout=30)
        # Only this caller could change the game while it was this caller's
        # turn, so the turn was saved. (The opponent may have played since.)
        self.test.assertNotIn(CHANGED_ELSEWHERE, call.output[turn_start:])
        after = read_lines(path)
        self.test.assertEqual(len(after), 35)
        self.test.assertEqual(after[3:5], before[3:5])
        return menu


class Soak(unittest.TestCase):
    def setUp(self):
        control = [line for line in CONTROL_LINES if not line.startswith("MAXGAMES")] + ["MAXGAMES 4"]
        self.data = make_data_dir(control_lines=control, index=[str(SEEDED_FINISHED)])
        today = datetime.date.today()
        self.today = "%d/%d/%d" % (today.month, today.day, today.year)
        numbers = []
        # Games close to their end, so that wins happen within the run.
        for number in range(1, 7):
            write_file(self.data, "Vgame%d.gam" % number,
                       near_the_end(self.today, number % 2 == 0, (1, 2, 4, 8, 32, 64)[number - 1],
                                    "True" if number in (2, 5) else "False"))
            numbers.append(number)
        # Games unplayed for years, which the maintenance pass removes
        # unless a caller joins one first.
        old = "1/1/1990"
        write_file(self.data, "Vgame90.gam", game_lines("False", old, "", OLD_X, ""))
        write_file(self.data, "Vgame91.gam", game_lines("False", old, "", OLD_O, ""))
        write_file(self.data, "Vgame92.gam", game_lines("False", old, OLD_O, OLD_X, OLD_O, spikes=START_POSITION))
        finished = ["0.0"] * 24
        finished[0] = "2.15"
        write_file(self.data, "Vgame93.gam", game_lines("True", old, "", OLD_X, OLD_O, homes=(15, 0),
                                                         spikes=finished))
        numbers += [90, 91, 92, 93]
        write_file(self.data, "Vellgame.gam", [str(SEEDED_FINISHED)] + [str(n) for n in numbers] + ["end"])

    def tearDown(self):
        if not getattr(self, "keep", False):
            shutil.rmtree(self.data, ignore_errors=True)

    def maintenance(self, results):
        done = subprocess.run([VELLGAME, "/M"], cwd=self.data, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=60)
        results.append((done.returncode, done.stderr))

    def test_sixteen_nodes_at_once_leave_consistent_files(self):
        self.keep = True
        ledger = Ledger()
        started = time.monotonic()
        deadline = started + SECONDS
        nodes = [Node(self, self.data, n + 1, ledger, deadline) for n in range(NODES)]
        threads = [threading.Thread(target=node.run) for node in nodes]
        for thread in threads:
            thread.start()
        maintenance_results = []
        time.sleep(SECONDS / 2)
        self.maintenance(maintenance_results)
        for thread in threads:
            thread.join(SECONDS + 120)
            self.assertFalse(thread.is_alive(), "a node did not finish")
        for node in nodes:
            if node.failure is not None:
                raise AssertionError("node %d (data kept in %s): %r" % (node.number, self.data, node.failure))

        self.assertEqual(maintenance_results, [(0, b"")])
        for player, code, error in ledger.runs:
            self.assertEqual((code, error), (0, b""), "a run of %s ended badly" % player)

        total, games, entries = check_data_dir(self, self.data)
        # The maintenance pass removed the old games nobody joined.
        for number in (92, 93):
            self.assertNotIn(number, games)
        for number in (90, 91):
            if number in games:
                self.assertNotEqual(games[number][4], "", "an old waiting game survived the maintenance pass")
        # Every win the callers saw is counted once and credited to its winner.
        self.assertEqual(total, SEEDED_FINISHED + len(ledger.wins))
        finished = sorted(n for n, lines in games.items() if lines[0] == "True")
        self.assertEqual(finished, sorted(n for _, n, _ in ledger.wins))
        credited = {}
        for player, _, points in ledger.wins:
            credited[player] = credited.get(player, 0) + points
        expected = dict(credited)
        expected["DRAVENHOLT"] = expected.get("DRAVENHOLT", 0) + 100
        self.assertEqual(dict(entries), expected)

        ledger.counts["door runs"] = len(ledger.runs)
        ledger.counts["wins"] = len(ledger.wins)
        ledger.counts["games at the end"] = len(games)
        print("\n%.0f s, %d nodes: %s" % (time.monotonic() - started, NODES,
                                          ", ".join("%s %d" % item for item in sorted(ledger.counts.items()))))
        self.keep = False


if __name__ == "__main__":
    unittest.main(verbosity=2)
