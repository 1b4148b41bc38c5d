"""Helpers of the soak and fault runs: a caller that answers whatever screen
the door shows next, the reading of the menu and the dice, and the check that
a data directory is whole and consistent."""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from door_call import DoorCall, crlf  # noqa: E402

PICK_LINE = os.environ.get("VELL_PICK_LINE", "")
ANSI = re.compile(rb"\x1b\[[0-9;]*m")
PIP = b"\xfe"
ESC = b"\x1b"

START_POSITION = ["1.2", "0.0", "0.0", "0.0", "0.0", "2.5", "0.0", "2.3", "0.0", "0.0", "0.0", "1.5", "2.5",
                  "0.0", "0.0", "0.0", "1.3", "0.0", "1.5", "0.0", "0.0", "0.0", "0.0", "2.2"]


class Caller(DoorCall):
    """A door run whose caller waits for whichever of several texts comes first."""

    def expect_any(self, texts, timeout=30.0):
        """Returns (index of the text seen first, bytes up to and including it)."""
        return self.expect_first(*texts, timeout=timeout)

    def close(self):
        for stream in (self.process.stdin, self.process.stdout, self.process.stderr):
            try:
                stream.close()
            except (OSError, ValueError):
                pass


def plain(chunk):
    """The text of a screen without its colour sequences."""
    return ANSI.sub(b"", chunk).decode("cp437")


def menu_status(menu):
    """The lists of the main menu, by label: numbers as ints."""
    text = plain(menu)
    status = {}
    for label in ("Finished Games:", "Active Games:", "Games Needing More Players:", "You Are In Games:",
                  "It Is Your Turn In:"):
        match = re.search(re.escape(label) + r"([^\r\n]*)\r\n", text)
        status[label] = [int(n) for n in match.group(1).split()] if match else []
    total = re.search(r"Total Games Finished:\s*(-?\d+)", text)
    score = re.search(r"Your Score is:\s*(-?\d+)", text)
    status["total"] = int(total.group(1)) if total else None
    status["score"] = int(score.group(1)) if score else None
    return status


def listed_after(chunk, label):
    """The numbers the door lists after a label ("Games you can join: ")."""
    match = re.search(re.escape(label) + r"([^\r\n]*)\r\n", plain(chunk))
    return [int(n) for n in match.group(1).split()] if match else []


def dice_on_screen(board):
    """The two dice, counted from the pips beside the board: die 1 in screen
    lines 6 to 8, die 2 in lines 12 to 14 after the title line."""
    lines = board.split(b"\r\n")
    start = max(i for i, line in enumerate(lines) if line.endswith(b"Hollerwick BBS Backgammon"))

    def face(rows):
        return sum(lines[start + row].rsplit(ESC + b"[44m", 1)[-1].count(PIP) for row in rows)
    return face((5, 6, 7)), face((11, 12, 13))


def pick_line(game_path, player, die1, die2):
    """An accepted move line for the player, or "" when the roll has no move."""
    done = subprocess.run([PICK_LINE, game_path, player, str(die1), str(die2)], capture_output=True, check=True)
    return done.stdout.decode().strip()


def read_lines(path):
    with open(path, "rb") as f:
        content = f.read()
    assert content.endswith(b"\r\n"), (path, content[-20:])
    return content.decode("cp437").split("\r\n")[:-1]


def game_lines(finished, date, turn, x, o, cube=1, offered="False", bars=(0, 0), homes=(0, 0), spikes=None):
    lines = [finished, date, turn, x, o, str(cube), offered, str(bars[0]), str(bars[1]), str(homes[0]),
             str(homes[1])]
    return lines + (spikes if spikes is not None else [])


def write_file(directory, name, lines):
    with open(os.path.join(directory, name), "wb") as f:
        f.write(crlf(lines))


def pieces_of(lines, owner):
    """A side's pieces on the spikes, the bar and home, from a game file."""
    bar, home = (int(lines[7]), int(lines[9])) if owner == 1 else (int(lines[8]), int(lines[10]))
    on_spikes = 0
    for line in lines[11:35]:
        who, count = (int(part) for part in line.split("."))
        assert (who == 0) == (count == 0) and 0 <= who <= 2, line
        if who == owner:
            on_spikes += count
    return on_spikes + bar + home


def game_points(lines):
    """The points the winner of a finished game earned: cube times 1, 2 or 3."""
    cube = int(lines[5])
    x_won = int(lines[9]) == 15
    loser_home = int(lines[10]) if x_won else int(lines[9])
    loser_bar = int(lines[8]) if x_won else int(lines[7])
    return cube * (1 if loser_home > 0 else 3 if loser_bar > 0 else 2)


def check_data_dir(test, directory, allow_temporaries=False):
    """Every data file whole and readable, and the index and the game files
    agree: every game listed once under a unique number, every listed file
    there and every game file listed, 15 pieces a side. Returns (finished
    total, {number: game lines}, [(name, score)])."""
    names = os.listdir(directory)
    index = read_lines(os.path.join(directory, "Vellgame.gam"))
    test.assertGreaterEqual(len(index), 2, index)
    total = int(index[0])
    test.assertEqual(index[-1], "end", index)
    listed = index[1:-1]
    test.assertTrue(all(re.fullmatch(r"[1-9]\d?", n) for n in listed), index)
    numbers = [int(n) for n in listed]
    test.assertEqual(len(numbers), len(set(numbers)), "a game listed twice: %r" % index)
    on_disk = {int(m.group(1)) for m in (re.fullmatch(r"vgame(\d+)\.gam", n.lower()) for n in names) if m}
    test.assertEqual(set(numbers), on_disk, "index and game files disagree")
    games = {}
    for number in numbers:
        lines = read_lines(os.path.join(directory, "Vgame%d.gam" % number))
        if lines[4] == "":
            test.assertEqual(len(lines), 11, (number, lines))
            test.assertEqual((lines[0], lines[2]), ("False", ""), (number, lines))
        else:
            test.assertEqual(len(lines), 35, (number, lines))
            test.assertEqual(pieces_of(lines, 1), 15, (number, lines))
            test.assertEqual(pieces_of(lines, 2), 15, (number, lines))
            won = int(lines[9]) == 15 or int(lines[10]) == 15
            test.assertEqual(lines[0], "True" if won else "False", (number, lines))
            if won:
                test.assertEqual(lines[2], "", (number, lines))
            else:
                test.assertIn(lines[2], (lines[3], lines[4]), (number, lines))
        games[number] = lines
    scores = read_lines(os.path.join(directory, "Vellgame.sco"))
    test.assertEqual(len(scores) % 2, 0, scores)
    entries = [(scores[i], int(scores[i + 1])) for i in range(0, len(scores), 2)]
    test.assertEqual([s for _, s in entries], sorted((s for _, s in entries), reverse=True), entries)
    test.assertEqual(len({n for n, _ in entries}), len(entries), "a name listed twice: %r" % entries)
    leftovers = [n for n in names if n.startswith(".vell-") or n.lower() in
                 ("velltemp.gam", "vellgam.gam", "vmaint.gam", "vellsco.sco")]
    if not allow_temporaries:
        test.assertEqual(leftovers, [], "temporary files left behind")
    return total, games, entries
