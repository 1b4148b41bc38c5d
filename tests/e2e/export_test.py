"""vellgame --export DIR read back by the real GNU Backgammon: whole games
played through the built door by two callers (challenges offered, accepted
and declined, a turn without a move, a win), exported, and imported with
gnubg's "import mat"; every roll, move, side on roll, cube and the final
position in gnubg must be the door's. Also: only DIR is written, a history
that does not lead to its game file is left out with one line on standard
error, and an unwritable DIR is one line and exit code 2."""

import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bbs_support import dice_on_screen  # noqa: E402
from door_call import VELLGAME, Caller, make_data_dir, snapshot  # noqa: E402
from soak_caller import game_lines, write_file  # noqa: E402

PICK_LINE = os.environ.get("VELL_PICK_LINE", "")
GNUBG = shutil.which("gnubg") or shutil.which("gnubg", path="/usr/games")

# Run inside gnubg (-p): imports the match file named in VELL_MAT and prints
# every record of its game with the board before it, decoded as gnubg holds
# it (each side's 25 points from its own side, the bar last), as one JSON line.
GNUBG_READER = r'''
import gnubg, json, os
gnubg.command("import mat " + os.environ["VELL_MAT"])
match = gnubg.match(analysis=False, boards=True)
game = match["games"][0]
records = []
for record in game["game"]:
    board = record.get("board")
    records.append({"player": record.get("player"), "action": record.get("action"),
                    "dice": record.get("dice"), "move": record.get("move"),
                    "board": gnubg.positionfromid(board) if board else None})
print("VELL-READ " + json.dumps({"records": records, "info": game["info"], "board": gnubg.board(),
                                 "cube": gnubg.cubeinfo(), "names": [match["match-info"]["X"]["name"],
                                                                     match["match-info"]["O"]["name"]]}))
'''


def read_lines(path):
    with open(path, "rb") as f:
        return f.read().decode("cp437").split("\r\n")[:-1]


def sides_of(lines):
    """The door's game file as gnubg holds a position: for X and for O the
    pieces on each of its points 1 to 24 (counted from its own side) and the
    bar as the 25th."""
    x, o = [0] * 25, [0] * 25
    for spike, line in enumerate(lines[11:35], start=1):
        owner, count = (int(part) for part in line.split("."))
        if owner == 1:
            x[25 - spike - 1] = count
        elif owner == 2:
            o[spike - 1] = count
    x[24], o[24] = int(lines[7]), int(lines[8])
    return x, o


def write_kept_roll(data, low, high, to_challenge, own_challenge):
    """The roll kept for the turn in play, as a visit broken off after the
    roll leaves it: the next visit plays these dice and answers."""
    with open(os.path.join(data, "Vgame1.gam"), "rb") as f:
        game = f.read()
    head = "Kept roll\r\n%d %d\r\n%s\r\n%s\r\n%d\r\n" % (low, high, to_challenge, own_challenge, len(game))
    with open(os.path.join(data, "Vgame1.rol"), "wb") as f:
        f.write(head.encode() + game)


def read_with_gnubg(mat_path):
    """What gnubg makes of the match file; its settings folder goes into a
    home of its own beside the file."""
    home = tempfile.mkdtemp(prefix="vell-gnubg-")
    try:
        script = os.path.join(home, "read_match.py")
        with open(script, "w") as f:
            f.write(GNUBG_READER)
        result = subprocess.run([GNUBG, "-t", "-q", "-p", script], capture_output=True, timeout=120,
                                stdin=subprocess.DEVNULL, env=dict(os.environ, VELL_MAT=mat_path, HOME=home))
    finally:
        shutil.rmtree(home, ignore_errors=True)
    line = next((text for text in result.stdout.decode(errors="replace").splitlines()
                 if text.startswith("VELL-READ ")), None)
    assert line, result.stdout[-2000:] + result.stderr[-2000:]
    return json.loads(line[len("VELL-READ "):])


class PlayedGame:
    """One game played through the door by ANN (X, who starts it) and BOB
    (O): after every turn the game file, the dice, the moves typed and the
    doubling answers are kept."""

    def __init__(self, data, seed, resign_at=None, accept_then_resign=False):
        self.data = data
        self.resign_at = resign_at  # the turn at which the mover resigns
        # The turn before the resignation challenges, and the resigner
        # accepts it first.
        self.accept_then_resign = accept_then_resign
        self.resigned = False
        self.rng = random.Random(seed)
        self.ann, self.bob = Caller(data, "Ann Lee"), Caller(data, "Bob Ray")
        self.turns = []  # (mover, before, after, dice, accepted)
        self.won = False

    def game_lines(self):
        return read_lines(os.path.join(self.data, "Vgame1.gam"))

    def start_and_join(self):
        call = self.ann.call()
        call.send("2")
        call.expect("Do You Still Want To Continue (y/N) ")
        call.send("y")
        call.expect("Command: ")
        call.send("8")
        assert call.finish() == 0
        call = self.bob.call()
        call.send("4")
        call.expect("Game to join: ")
        call.send("1\r")
        call.expect("Do you still want to join this game? y/N")
        call.send("\r")
        call.expect("Game is initialized and ready to play!")
        call.send("k")
        call.expect("Command: ")
        call.send("8")
        assert call.finish() == 0

    def no_move_roll(self, lines, mover):
        """A roll with which the mover could not move, when the mover has a
        piece on the bar and such a roll exists."""
        if int(lines[7] if mover is self.ann else lines[8]) == 0:
            return None
        for low in range(1, 7):
            for high in range(low, 7):
                picked = subprocess.run([PICK_LINE, os.path.join(self.data, "Vgame1.gam"), mover.name, str(low),
                                         str(high)], capture_output=True, check=True, timeout=30).stdout.strip()
                if not picked:
                    return low, high
        return None

    def take_turn(self, want_no_move):
        before = self.game_lines()
        mover = self.ann if before[2] == self.ann.name else self.bob
        cube, pending = int(before[5]), before[6] == "True" and int(before[5]) <= 32
        accept = pending and self.rng.random() < 0.6
        challenge_wanted = self.rng.random() < 0.25
        if self.accept_then_resign:
            accept = pending and len(self.turns) + 1 >= self.resign_at
            challenge_wanted = len(self.turns) + 2 == self.resign_at
        cube_after = cube * 2 if accept else cube
        challenge = cube_after <= 32 and challenge_wanted
        kept = self.no_move_roll(before, mover) if want_no_move else None
        if kept:
            # The turn without a move: its dice kept as after a visit broken off.
            answer = lambda asked, yes: ("yes" if yes else "no") if asked else "-"  # noqa: E731
            write_kept_roll(self.data, kept[0], kept[1], answer(pending, accept), answer(cube_after <= 32, challenge))
        call = mover.call()
        call.send("1")
        call.expect(" Select which game: ")
        call.send("1\r")
        call.expect("Do you want to take your turn now? ")
        call.send("y")
        if not kept:
            if pending:
                call.expect(" has challenged the double.  Do you accept? (y/N)")
                call.send("y" if accept else "n")
            if cube_after <= 32:
                call.expect(" to double? (y/N)")
                call.send("y" if challenge else "n")
            else:
                call.expect("  Hit any key to continue")
                call.send("k")
        screen = call.expect("Player O is ")
        low, high = sorted(dice_on_screen(screen))
        picked = subprocess.run([PICK_LINE, os.path.join(self.data, "Vgame1.gam"), mover.name, str(low), str(high)],
                                capture_output=True, check=True, timeout=30).stdout.decode().strip()
        if picked and self.resign_at is not None and len(self.turns) + 1 >= self.resign_at:
            call.expect("Please enter your move (or '?' for help): ")
            call.send(" Resign\r")
            other = self.bob if mover is self.ann else self.ann
            question = call.expect(" points? (y/N)")
            self.resign_points = int(question.rsplit(b"Resign this game and give " + other.name.encode(), 1)[1]
                                     .split()[0])
            call.send("y")
            call.expect(other.name + " has won this game.\r\nHit any key...")
            call.send("k")
            self.won = self.resigned = True
            picked = None
        elif not picked:
            call.expect("Sorry but you have no move!")
            call.send("k")
        else:
            call.expect("Please enter your move (or '?' for help): ")
            call.send(picked + "\r")
            tail = call.expect("Hit any key...")
            self.won = b"Just a second while I write you score and sort the score file!" in tail
            call.send("k")
        call.expect("Command: ")
        call.send("8")
        assert call.finish() == 0
        self.turns.append((mover, before, self.game_lines(), (high, low), accept, picked))

    def play(self, turn_limit=400):
        self.start_and_join()
        while not self.won and len(self.turns) < turn_limit:
            self.take_turn(want_no_move=not any(turn[5] == "" for turn in self.turns))
        return self


@unittest.skipIf(GNUBG is None, "GNU Backgammon is not installed")
class ExportReadByGnubg(unittest.TestCase):
    def setUp(self):
        self.data = make_data_dir()
        self.out = tempfile.mkdtemp(prefix="vell-export-")
        self.addCleanup(shutil.rmtree, self.data, True)
        self.addCleanup(shutil.rmtree, self.out, True)

    def export(self):
        before = snapshot(self.data)
        result = subprocess.run([VELLGAME, "--export", self.out], cwd=self.data, capture_output=True, timeout=60,
                                stdin=subprocess.DEVNULL)
        self.assertEqual(snapshot(self.data), before)
        return result

    def check_read_back(self, game, read):
        self.assertEqual(read["names"], [game.ann.name, game.bob.name])
        rolls = [r for r in read["records"] if r["action"] in ("move", "set")]
        self.assertEqual(len(rolls), len(game.turns) - game.resigned)
        cube = 1
        at = 0
        for number, (mover, before, after, dice, accept, picked) in enumerate(game.turns, start=1):
            side = "X" if mover is game.ann else "O"
            # The double and the take just before the accepter's roll.
            if accept:
                self.assertEqual([(r["action"], r["player"]) for r in read["records"][at:at + 2]],
                                 [("double", side), ("take", "O" if side == "X" else "X")])
                at += 2
                cube *= 2
            if picked is None:
                # The resignation, before the roll as gnubg has it (right
                # after the take, with no other double between).
                self.assertEqual([(r["action"], r["player"]) for r in read["records"][at:]], [("resign", side)])
                self.assertEqual(cube, int(after[5]))
                continue
            record = read["records"][at]
            at += 1
            with self.subTest(turn=number, record=record):
                self.assertEqual((record["player"], tuple(record["dice"])), (side, dice))
                self.assertEqual(cube, int(after[5]))
                if record["board"] is not None:
                    x, o = sides_of(before)
                    on_roll, other = (x, o) if side == "X" else (o, x)
                    self.assertEqual([list(record["board"][1]), list(record["board"][0])], [on_roll, other])
                # A turn without a move is a move of no piece.
                self.assertEqual(record["action"], "move")
                self.assertEqual(len(record["move"]) == 0, not picked)
        final = game.turns[-1][2]
        self.assertEqual(read["cube"]["cube"], int(final[5]))
        x, o = sides_of(final)
        self.assertIn(sorted(map(list, read["board"])), [sorted([x, o])])
        return read

    def test_whole_games_read_in_gnubg_as_the_door_played_them(self):
        features = set()
        for seed in range(1, 6):
            game = PlayedGame(self.data, seed).play()
            self.assertTrue(game.won)
            result = self.export()
            self.assertEqual((result.returncode, result.stderr), (0, b""))
            self.assertEqual(os.listdir(self.out), ["Vgame1.mat"])
            read = self.check_read_back(game, read_with_gnubg(os.path.join(self.out, "Vgame1.mat")))
            winner = "X" if game.turns[-1][0] is game.ann else "O"
            # gnubg counts a played-out game's points itself, by its own rules.
            self.assertEqual((read["info"]["winner"], read["info"]["resigned"]), (winner, False))
            features |= {"accepted" for turn in game.turns if turn[4]}
            features |= {"no move" for turn in game.turns if turn[5] == ""}
            features |= {"declined" for turn in game.turns if turn[1][6] == "True" and not turn[4]}
            if {"accepted", "declined", "no move"} <= features:
                break
            shutil.rmtree(self.data)
            self.data = make_data_dir()
        self.assertEqual(features, {"accepted", "declined", "no move"})

    def test_a_resigned_game_reads_in_gnubg_as_a_resignation_of_the_doors_points(self):
        # X resigns at turn 12, O at 13 (O moves first).
        for resign_at, accept_then_resign in ((12, False), (12, True), (13, True)):
            with self.subTest(resign_at=resign_at, accept_then_resign=accept_then_resign):
                self.check_resigned_game(PlayedGame(self.data, 7, resign_at, accept_then_resign).play())
            shutil.rmtree(self.data)
            self.data = make_data_dir()

    def check_resigned_game(self, game):
        self.assertTrue(game.resigned)
        self.assertEqual(game.turns[-1][4], game.accept_then_resign)
        mover = game.turns[-1][0]
        opponent = game.bob if mover is game.ann else game.ann
        final = game.turns[-1][2]
        self.assertEqual((final[0], final[2]), ("True", ""))
        self.assertEqual(final[7:], game.turns[-1][1][7:])  # the board as it stood
        # The opponent sees who resigned below the board.
        call = opponent.call()
        call.send("1")
        call.expect(" Select which game: ")
        call.send("1\r")
        shown = call.expect("Hit any key to continue...")
        self.assertIn(("Last turn: %s resigned.\r\n" % mover.name).encode(), shown)
        call.send("k8")
        self.assertEqual(call.finish(), 0)
        scores = read_lines(os.path.join(self.data, "Vellgame.sco"))
        self.assertIn(str(game.resign_points), scores[scores.index(opponent.name) + 1:][:1])
        result = self.export()
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        read = self.check_read_back(game, read_with_gnubg(os.path.join(self.out, "Vgame1.mat")))
        self.assertEqual((read["info"]["winner"], read["info"]["resigned"], read["info"]["points-won"]),
                         ("X" if opponent is game.ann else "O", True, game.resign_points))


class ExportEdges(unittest.TestCase):
    """What --export writes and says when not every game can be exported."""

    def setUp(self):
        self.data = make_data_dir(index=["0", "1", "4", "end"])
        self.out = tempfile.mkdtemp(prefix="vell-export-")
        self.addCleanup(shutil.rmtree, self.data, True)
        self.addCleanup(shutil.rmtree, self.out, True)
        spikes = ["1.2", "0.0", "0.0", "0.0", "0.0", "2.5", "0.0", "2.3", "0.0", "0.0", "0.0", "1.5", "2.5", "0.0",
                  "0.0", "0.0", "1.3", "0.0", "1.5", "0.0", "0.0", "0.0", "0.0", "2.2"]
        after = list(spikes)
        after[23], after[14] = "2.1", "2.1"  # O played 24-18 18-15
        write_file(self.data, "Vgame1.gam", game_lines("False", "1/2/2027", "ANN LEE", "ANN LEE", "BOB RAY",
                                                       spikes=after))
        write_file(self.data, "Vgame1.his", ["1/2/2027 O 6-3 24-18 18-15"])
        # Game 4 was played before the door kept histories.
        write_file(self.data, "Vgame4.gam", game_lines("False", "1/2/2027", "ANN LEE", "ANN LEE", "BOB RAY",
                                                       spikes=after))

    def run_export(self, directory):
        return subprocess.run([VELLGAME, "--export", directory], cwd=self.data, capture_output=True, timeout=60,
                              stdin=subprocess.DEVNULL)

    def test_a_game_whose_history_does_not_lead_to_it_is_named_and_left_out(self):
        before = snapshot(self.data)
        result = self.run_export(self.out)
        self.assertEqual((result.returncode, result.stdout), (0, b""))
        self.assertEqual(result.stderr, b"vellgame: game 4 left out: Vgame4.his does not lead to Vgame4.gam\n")
        self.assertEqual(sorted(os.listdir(self.out)), ["Vgame1.mat"])
        self.assertEqual(snapshot(self.data), before)

    def test_an_export_directory_that_cannot_be_written_is_one_line_and_exit_code_2(self):
        places = [os.path.join(self.out, "missing"), os.path.join(self.data, "Vellgame.sco")]
        if os.geteuid() != 0:
            locked = os.path.join(self.out, "locked")
            os.mkdir(locked, 0o500)
            places.append(locked)
        before = snapshot(self.data)
        for place in places:
            with self.subTest(place=place):
                result = self.run_export(place)
                self.assertEqual(result.returncode, 2)
                self.assertTrue(result.stderr.startswith(b"vellgame --export: " + place.encode()), result.stderr)
                self.assertEqual(result.stderr.count(b"\n"), 1)
        self.assertEqual(snapshot(self.data), before)


if __name__ == "__main__":
    unittest.main(verbosity=2)
