# The judge's side of the grading: runs inside GNU Backgammon
# (gnubg -t -q -p gnubg_oracle.py) and answers one request per line on its
# standard input, each answer one line starting with "@ " on its standard
# output (gnubg's own chatter goes there too and is skipped by the reader).
#
# A board is 50 numbers, gnubg's own form: the 25 counts of the side NOT on
# roll, then the 25 of the side on roll, each from its own side (points 1 to
# 24 toward its home, the bar last).
#
#   E PLIES N BOARD...   cubeless evaluation of N boards, the side on roll's
#                        view: "@ " then per board P(win) P(win gammon)
#                        P(win backgammon) P(lose gammon) P(lose backgammon)
#                        and the money equity
#   M PLIES D1 D2 BOARD  gnubg's own move for the side on roll with the dice:
#                        "@ " and the board after it, still from the mover's
#                        side (the mover's counts second)
#
# The cube is off: a centred cube of 1 in a money game, cubeless evaluation.
import sys

import gnubg

CUBE = gnubg.cubeinfo(1, -1, 0, 0)
CONTEXTS = {}


def context(plies):
    if plies not in CONTEXTS:
        # cubeful, plies, deterministic, prune, noise
        CONTEXTS[plies] = gnubg.evalcontext(0, plies, 1, 1, 0.0)
    return CONTEXTS[plies]


def read_board(words):
    numbers = [int(w) for w in words]
    return (tuple(numbers[:25]), tuple(numbers[25:50]))


def after_move(board, move):
    other, mover = list(board[0]), list(board[1])
    for k in range(0, len(move) - 1, 2):
        source, target = move[k], move[k + 1]
        if source == 0 and target == 0:
            break
        mover[source - 1] -= 1
        if target == 0:
            continue  # borne off
        mover[target - 1] += 1
        # the mover's point t is the other side's point 25 - t
        if other[24 - target] == 1:
            other[24 - target] = 0
            other[24] += 1
    return other + mover


def answer(words):
    if words[0] == "E":
        plies, count = int(words[1]), int(words[2])
        values = []
        for k in range(count):
            board = read_board(words[3 + 50 * k:53 + 50 * k])
            values.extend(gnubg.evaluate(board, CUBE, context(plies)))
        return " ".join("%.6f" % v for v in values)
    if words[0] == "M":
        plies, die1, die2 = int(words[1]), int(words[2]), int(words[3])
        board = read_board(words[4:54])
        gnubg.command("set dice %d %d" % (die1, die2))
        move = gnubg.findbestmove(board, CUBE, context(plies))
        return " ".join(str(v) for v in after_move(board, move))
    raise ValueError("unknown request " + words[0])


def main():
    gnubg.command("set player 0 human")
    gnubg.command("set player 1 human")
    gnubg.command("new game")
    print("@ ready", flush=True)
    for line in iter(sys.stdin.readline, ""):
        words = line.split()
        if not words:
            continue
        try:
            reply = answer(words)
        except Exception as error:  # the reader reports it and stops
            reply = "error " + str(error).replace("\n", " ")
        print("@ " + reply, flush=True)


main()
