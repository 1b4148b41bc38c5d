"""The door's clear screen on both kinds of terminal: an xterm-like terminal
takes a form feed as a line feed, an ANSI-BBS terminal as clear and home.
The caller's stream, rendered both ways, shows the same title, menu and
board screens cell for cell, and each of them as a terminal shows that
screen's bytes alone: nothing is left from the screen before."""

import os
import shutil
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from door_call import CLEAR, DoorCall, make_data_dir, write_door_sys  # noqa: E402

import pyte  # noqa: E402

COLUMNS, ROWS = 80, 25


class AnsiBbsScreen(pyte.Screen):
    def form_feed(self):
        self.erase_in_display(2)
        self.cursor_position()


class AnsiBbsStream(pyte.Stream):
    """A form feed clears the screen and homes the cursor."""
    basic = dict(pyte.Stream.basic, **{pyte.control.FF: "form_feed"})


def look(cell):
    """What a cell shows: a blank shows its background only."""
    if cell.data == " ":
        return (" ", None, cell.bg, None, cell.reverse)
    return (cell.data, cell.fg, cell.bg, cell.bold, cell.reverse)


class Terminal:
    """The caller's terminal: pyte's stream reads a form feed as xterm does."""

    def __init__(self, ansi_bbs, encoding="cp437"):
        self.encoding = encoding
        self.screen = AnsiBbsScreen(COLUMNS, ROWS) if ansi_bbs else pyte.Screen(COLUMNS, ROWS)
        self.stream = (AnsiBbsStream if ansi_bbs else pyte.Stream)(self.screen)

    def feed(self, data):
        self.stream.feed(data.decode(self.encoding))
        return self

    def cells(self):
        """Every cell's character and look, and the cursor."""
        rows = []
        for row in range(ROWS):
            line = self.screen.buffer[row]
            rows.append([look(line[column]) for column in range(COLUMNS)])
        return rows, (self.screen.cursor.x, self.screen.cursor.y)


def screen_alone(chunk, encoding):
    """A screen's bytes from its clear, on a fresh terminal."""
    return Terminal(False, encoding).feed(chunk[chunk.rindex(CLEAR.encode()):]).cells()


class ClearScreen(unittest.TestCase):
    def setUp(self):
        self.data = make_data_dir()
        self.addCleanup(shutil.rmtree, self.data)

    def call(self, name, switches=()):
        node = os.path.join(self.data, "node-" + name.split()[0].lower())
        os.makedirs(node, exist_ok=True)
        return DoorCall(self.data, write_door_sys(node, name), switches)

    def start_and_join(self):
        ann = self.call("Ann Lee")
        ann.expect("Hit Any Key...")
        ann.send("k")
        ann.expect("Command: ")
        ann.send("2")
        ann.expect("Do You Still Want To Continue (y/N) ")
        ann.send("y")
        ann.expect("Command: ")
        ann.send("8")
        self.assertEqual(ann.finish(), 0)
        bob = self.call("Bob Ray")
        bob.expect("Hit Any Key...")
        bob.send("k")
        bob.expect("Command: ")
        bob.send("4")
        bob.expect("Game to join: ")
        bob.send("1\r")
        bob.expect("Do you still want to join this game? y/N")
        bob.send("\r")
        bob.expect("Game is initialized and ready to play!")
        bob.send("k")
        bob.expect("Command: ")
        bob.send("8")
        self.assertEqual(bob.finish(), 0)

    def test_title_menu_and_board_look_the_same_on_xterm_and_ansi_bbs_terminals(self):
        self.start_and_join()
        for encoding, switches in (("cp437", []), ("utf-8", ["/U"])):
            with self.subTest(encoding=encoding):
                self.check_one_call(encoding, switches)

    def check_one_call(self, encoding, switches):
        call = self.call("Bob Ray", switches)
        xterm, bbs = Terminal(False, encoding), Terminal(True, encoding)
        steps = [("title", "Hit Any Key...", "k"), ("menu", "Command: ", "1"),
                 ("game list", " Select which game: ", "1\r"), ("board", "Do you want to take your turn now? ", "n"),
                 ("menu again", "Command: ", "8")]
        whole = b""
        for name, prompt, keys in steps:
            chunk = call.expect(prompt)
            whole += chunk
            xterm.feed(chunk)
            bbs.feed(chunk)
            with self.subTest(screen=name):
                if name != "game list":
                    self.assertIn(CLEAR.encode(), chunk)
                    self.assertEqual(xterm.cells(), screen_alone(chunk, encoding))
                self.assertEqual(xterm.cells(), bbs.cells())
            call.send(keys)
            if name == "board":
                rows = ["".join(cell[0] for cell in row) for row in xterm.cells()[0]]
                self.assertIn("        Hollerwick BBS Backgammon", rows[0])
        self.assertEqual(call.finish(), 0)

        # The lone form feed of before piles the screens up on an xterm.
        lone = whole.replace(CLEAR.encode(), b"\f")
        self.assertNotEqual(Terminal(False, encoding).feed(lone).cells(), Terminal(True, encoding).feed(lone).cells())


if __name__ == "__main__":
    unittest.main()
