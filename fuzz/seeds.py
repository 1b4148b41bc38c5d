#!/usr/bin/env python3
"""Writes the seed corpus of every fuzzer into fuzz/corpus/<name>/ (seed-*
files; findings kept as regression cases are named otherwise and left
alone). The fuzzers read their parameters from the end of the input
(FuzzedDataProvider), so each seed is the text a caller or a file would
hold followed by the bytes that pick the parameters."""

import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "tests", "kit", "fixtures")
rng = random.Random(1992)


def crlf(*lines):
    return "".join(line + "\r\n" for line in lines).encode("cp437")


def write(name, seeds):
    folder = os.path.join(HERE, "corpus", name)
    os.makedirs(folder, exist_ok=True)
    for old in os.listdir(folder):
        if old.startswith("seed-"):
            os.remove(os.path.join(folder, old))
    for i, seed in enumerate(seeds):
        with open(os.path.join(folder, "seed-%02d" % i), "wb") as f:
            f.write(seed)


def move_line_seeds():
    lines = ["24-21 21-19", "b-5 B-5", "24-h 21-H", "13-7 13-7 8-2 8-2", "1-4 12-14", "", " ", "?",
             "25-1", "24-21-19", "b5-3", "24-17", "24-21,21-19", "b-20 b-22", "6-h 5-h 4-h 3-h", "07-10  99-1"]
    seeds = []
    for line in lines:
        # A playable board: 58 parameter bytes; a damaged one: 104.
        for playable in (True, False):
            tail = bytes(rng.randrange(256) for _ in range(57 if playable else 103))
            seeds.append(line.encode() + tail + bytes([1 if playable else 0]))
    return seeds


CONTROL = ["SYSOPFIRST SysopFirstName", "SYSOPLAST SysopLastName", "BBSNAME BBSNameHere", ";MONO",
           "BBSTYPE SPITFIRE", ";ComPort", ";INTERNAL", "MAXTIME 60", "QUIET", "STATUS ON", "STATFORE 14",
           "STATBACK 1", ";COLOR1", ";43LINE", "MAXDAYS 30", "MAXGAMES 0"]


def control_file_seeds():
    return [
        crlf(*CONTROL),
        crlf("quiet", " MONO", "STATUS on", "MAXDAYS 30 ", "maxdays 5", "X;Y", "SYSOPFIRST Mary Ann", "COLOR"),
        crlf("BBSTYPE"), crlf("STATUS"), crlf("BBSTYPE doorsys", "COMPORT $1F", "MAXTIME -1", "FORCECOM 300"),
        b"MAXGAMES 2\nMAXDAYS 0\n\x1aMAXDAYS 9\r\n",
        crlf("SYSOPFIRST " + "A" * 300, "BBSNAME   spaced   name  ", "STATFORE 99999", "SBINT 5", "SOUNDBLASTER"),
        b"",
    ]


# The fuzzer's index of each layout (its last byte), and whether COLOR1 is on.
DROP_FIXTURES = [("sfdoors.txt", 0), ("sfdoors_short_local.txt", 0), ("door_sys_52.txt", 1),
                 ("door_sys_31_local.txt", 1), ("pcboard12.bin", 2), ("pcboard14.bin", 3), ("pcboard12.bin", 4),
                 ("pcboard14.bin", 4), ("dorinfo_ra.txt", 5), ("dorinfo_alias_local.txt", 5), ("chain_32.txt", 6),
                 ("chain_30_local.txt", 6), ("callinfo.txt", 7), ("callinfo_shifted.txt", 7), ("jumper.txt", 9),
                 ("door32_telnet.txt", 10), ("door32_stdio_seconds.txt", 10)]


def drop_file_seeds():
    seeds = []
    for name, layout in DROP_FIXTURES:
        with open(os.path.join(FIXTURES, name), "rb") as f:
            content = f.read()
        seeds.append(content + bytes([1, layout]))
    seeds.append(b"anything\r\n" + bytes([0, 8]))
    return seeds


START = ["1.2", "0.0", "0.0", "0.0", "0.0", "2.5", "0.0", "2.3", "0.0", "0.0", "0.0", "1.5", "2.5", "0.0", "0.0",
         "0.0", "1.3", "0.0", "1.5", "0.0", "0.0", "0.0", "0.0", "2.2"]


def game_file_seeds():
    return [
        crlf("False", "9/14/1992", "BOB RAY", "ANN LEE", "BOB RAY", "1", "False", "0", "0", "0", "0", *START),
        crlf("False", "9/14/1992", "", "ANN LEE", "", "1", "False", "0", "0", "0", "0"),
        crlf("True", "1/2/1993", "", "ANN LEE", "BOB RAY", "64", "True", "0", "2", "15", "0", *(["0.0"] * 24)),
        crlf("False", "9/14/1992", "X" * 40, "Y" * 31, "", " 7 junk", "False", "-1", "300", "x", "0"),
        crlf("False", "9/14/1992", "A", "A", "B", "1", "False", "0", "0", "0", "0", "25", "2.", ".5", "-3.-4",
             "$10.$F", "1.2.3", "32768.99999"),
        b"False\n9/14/1992\n\x1a\r\n",
    ]


def game_index_seeds():
    return [crlf("0", "end") + b"\x01", crlf("0", "3", "1", "end") + b"\x03", crlf("5", "end") + b"\x05",
            crlf("2", "1", "3", "end") + b"\x04", crlf("7", "1", "2", "end", "9") + b"\x02",
            crlf("0", "2", "x", "5", "end") + b"\x05", crlf("32767", "1", "1", "end") + b"\x01",
            crlf("x", "1") + b"\x01", crlf("0", *[str(n) for n in range(1, 100)], "end") + b"\x63"]


def score_file_seeds():
    def seed(player, lines, points):
        return player.encode() + b"\\n" + crlf(*lines) + bytes([points])
    many = []
    for i in range(999):
        many += ["PLAYER %d" % i, str(999 - i)]
    return [seed("ANN LEE", ["DRAVENHOLT", "100"], 1), seed("DRAVENHOLT", ["DRAVENHOLT", "100"], 191),
            seed("BOB", ["A", "5", "B", "5", "BOB", "5", ""], 3), seed("X", ["A", "x"], 1),
            seed("NEW", many, 0), seed("A" * 30, ["A" * 40, "-2147483648", "B", "2147483647"], 100)]


def read_line_seeds():
    def seed(keys, single_keys=0):
        return keys + bytes(rng.randrange(1, 17) for _ in range(64)) + single_keys.to_bytes(4, "little")
    return [seed(b"1\r"), seed(b"24-21 21-19\r"), seed(b"y2\r\n3\r\x00"), seed(b"abc\x08\x08d\x7f\r"),
            seed(b"\x1b[A\x1b[B\x1b[C\x1b[D\x1b\x1bx\r", 1), seed(b"1;2;;3\r"), seed(b"\x1b[1;5A\x1bOP\r"),
            seed(b"x" * 300 + b"\r"), seed(b"\x01\x0c\x1b\xff\xfe\r", 0b101)]


def telnet_seeds():
    iac = b"\xff"
    return [b"hello\r\n" + bytes(8), iac + b"\xfd\x01" + iac + b"\xfd\x03" + iac + b"\xfb\x18" + b"x" + bytes(8),
            iac + b"\xfa\x18\x00VT100" + iac + b"\xf0abc" + bytes([3] * 8), iac + iac + b"\r\x00\x1b[A" + bytes([1] * 8),
            iac + b"\xfa" + b"z" * 600 + b"data" + bytes([5] * 8), iac + b"\xf1" + iac + b"\xfe\x01" + bytes([2] * 8)]


def turn_records_seeds():
    game = crlf("False", "9/14/1992", "BOB RAY", "ANN LEE", "BOB RAY", "2", "True", "0", "0", "0", "0", *START)

    def kept(dice, to_challenge, own, length=None):
        return crlf("Kept roll", dice, to_challenge, own, str(len(game) if length is None else length)) + game

    def seed(name, game_file, rest):
        return name.encode() + b"\\n" + game_file.replace(b"\\", b"\\\\") + b"\\n" + rest
    history = crlf("9/14/1992 O 6-5 24-18 18-13", "9/15/1992 X 4-4 b-4 4-8 12-16 12-16 accepted:4 challenged",
                   "9/16/1992 O 6-6 none declined", "9/17/1992 X 6-2 19-h 23-h", "9/18/1992 O 5-2 resigned")
    return [seed("BOB RAY", game, history), seed("W" * 30, game, crlf("9/15/1992 O 6-6 24-18 24-18 13-7 13-7")),
            seed("A", game, history + b"garbage\r\n"), seed("", b"", crlf("1/1/1 X 1-1 1-2 2-3 3-4 4-5") + b"\x1a"),
            seed("ANN LEE", game, kept("2 5", "yes", "-")), seed("ANN LEE", game, kept("6 6", "no", "yes")),
            seed("ANN LEE", game, kept("5 2", "yes", "-")), seed("ANN LEE", game, kept("1 3", "-", "no", 7)),
            seed("ANN LEE", b"other", kept("1 3", "-", "no"))]


def match_file_seeds():
    # The game file, then the history after the game file's end.
    def seed(game_file, history):
        return game_file.replace(b"\\", b"\\\\") + b"\\n" + history
    joined = crlf("False", "1/2/2027", "BOB RAY", "ANN LEE", "BOB RAY", "1", "False", "0", "0", "0", "0", *START)
    after = list(START)
    after[23], after[14] = "2.1", "2.1"
    played = crlf("False", "1/2/2027", "ANN LEE", "ANN LEE", "BOB RAY", "1", "False", "0", "0", "0", "0", *after)
    resigned = crlf("True", "1/2/2027", "", "ANN LEE", "BOB RAY\x7f", "2", "False", "0", "0", "0", "0", *after)
    one = crlf("1/2/2027 O 6-3 24-18 18-15")
    return [seed(joined, b""), seed(played, one), seed(played, one + b"garbage\r\n"), seed(joined, one),
            seed(resigned, one + crlf("1/2/2027 X 5-2 resigned") + b"\x1a"),
            seed(resigned, crlf("1/2/2027 O 6-3 24-18 18-15 challenged", "1/2/2027 X 5-2 resigned accepted:2"))]


def gnubg_hint_seeds():
    # The answer, then the parameters read from the end: the dice, the side, the board.
    def seed(text, board, side, die1, die2):
        return text.encode() + bytes([die2 - 1, die1 - 1, side, board])
    hint = "    1. Cubeful 2-ply    %s                      Eq.: +0.200\n"
    return [seed(hint % "8/5 6/5", 0, 0, 3, 1), seed(hint % "24/16 13/9(2)", 0, 0, 4, 4),
            seed(hint % "bar/22* 13/11", 1, 1, 3, 2), seed(hint % "24/21*/16", 0, 1, 3, 5),
            seed(hint % "2/off(2)", 2, 1, 2, 2), seed("Unknown command\n", 0, 0, 1, 2),
            seed(hint % "25/1 25/1", 0, 1, 6, 6)]



def journal_seeds():
    def fnv1a64(data):
        value = 14695981039346656037
        for byte in data:
            value = ((value ^ byte) * 1099511628211) % (1 << 64)
        return value

    def journal(*entries):
        body = b"Vellgame journal 1\r\n"
        for name, content in entries:
            if content is None:
                body += b"erase %s\r\n" % name.encode()
            else:
                body += b"write %s %d\r\n" % (name.encode(), len(content)) + content + b"\r\n"
        return body + b"end %d %016x\r\n" % (len(entries), fnv1a64(body))
    game = crlf("False", "9/14/1992", "", "ANN LEE", "", "1", "False", "0", "0", "0", "0")
    return [journal(), journal(("Vgame3.gam", game), ("Vellgame.gam", crlf("0", "3", "end")), ("Vgame3.his", None)),
            journal(("Vellgame.sco", crlf("ANN LEE", "3")), ("Vgame1.rol", None), ("Vgame1.his", b"")),
            journal(("Vgame2.gam", game))[:-10], journal(("../x", b"1"))]


if __name__ == "__main__":
    write("move_line", move_line_seeds())
    write("control_file", control_file_seeds())
    write("drop_file", drop_file_seeds())
    write("game_file", game_file_seeds())
    write("game_index", game_index_seeds())
    write("score_file", score_file_seeds())
    write("journal", journal_seeds())
    write("read_line", read_line_seeds())
    write("telnet", telnet_seeds())
    write("turn_records", turn_records_seeds())
    write("gnubg_hint", gnubg_hint_seeds())
    write("match_file", match_file_seeds())
