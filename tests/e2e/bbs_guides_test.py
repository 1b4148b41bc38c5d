#!/usr/bin/python3
"""The BBS guides in docs/bbs/: one page per package with the same sections,
every page listed in the index, and every command line they show made of
the launcher's arguments and switches that the built door knows.

Env: VELLGAME (the built door: its switch list)."""

import os
import pathlib
import re
import subprocess
import unittest

VELLGAME = os.environ["VELLGAME"]
GUIDES = pathlib.Path(__file__).resolve().parents[2] / "docs" / "bbs"
PACKAGES = ["synchronet", "mystic", "enigma", "wwiv", "talisman", "maximus-ng"]
SECTIONS = ["Where things go", "The door's entry", "Standard I/O or socket", "Drop file",
            "Code page and UTF-8 callers", "Several nodes", "Your turn at log-on", "Nightly maintenance",
            "Quirks the door handles"]
# A switch: "/" and one capital letter, then its value (paths go on in
# small letters: /opt/bbs).
SWITCH = re.compile(r"^/([A-Z])")


def door_long_options():
    """The long options that the door's --help text lists."""
    text = subprocess.run([VELLGAME, "--help"], capture_output=True, text=True, timeout=30,
                          stdin=subprocess.DEVNULL).stdout
    return set(re.findall(r"(?m)^  (--[a-z-]+)", text))


def door_switch_letters():
    """The switch letters that the door's "?" text lists."""
    text = subprocess.run([VELLGAME, "?"], capture_output=True, text=True, timeout=30,
                          stdin=subprocess.DEVNULL).stdout
    return {match.group(1) for match in re.finditer(r"(?m)^  /([A-Z])", text)}


def launcher_lines(page):
    """The argument lists after "vellgame-door " in the page's code blocks
    and table cells (the usage line left out)."""
    found = []
    for line in page.splitlines():
        for text in re.findall(r"vellgame-door (.*?)(?:`|$)", line):
            if not text.startswith("DATA_DIR DROP_FILE"):
                found.append(text.replace('"', "").split())
    return found


def door_arguments(page):
    """The switches of a door entry that lists its arguments ("args: [...]")."""
    found = []
    for line in re.findall(r"(?m)^\s*args: \[(.*)\]", page):
        found.append(re.findall(r'"([^"]*)"', line))
    return found


class BbsGuides(unittest.TestCase):
    def test_every_package_has_a_page_with_every_section(self):
        for name in PACKAGES:
            with self.subTest(name):
                page = (GUIDES / f"{name}.md").read_text()
                headings = re.findall(r"(?m)^## (.+)$", page)
                self.assertEqual(len(headings), len(SECTIONS), headings)
                for heading, section in zip(headings, SECTIONS):
                    self.assertTrue(heading.startswith(section), (heading, section))

    def test_the_index_links_every_page(self):
        index = (GUIDES / "README.md").read_text()
        for name in PACKAGES + ["other"]:
            with self.subTest(name):
                self.assertIn(f"]({name}.md)", index)

    def test_command_lines_use_the_launchers_arguments_and_the_doors_switches(self):
        known = door_switch_letters()
        self.assertTrue({"D", "N", "R", "H", "I", "T", "U"} <= known, known)
        options = door_long_options()
        self.assertIn("--waiting", options)
        for name in PACKAGES + ["other", "README"]:
            page = (GUIDES / f"{name}.md").read_text()
            for arguments in launcher_lines(page):
                with self.subTest(page=name, line=" ".join(arguments)):
                    # DATA_DIR and DROP_FILE, then a node or switches.
                    self.assertGreaterEqual(len(arguments), 2)
                    self.assertFalse(any(SWITCH.match(a) for a in arguments[:2]), arguments)
                    for argument in arguments[3:] if len(arguments) > 2 and not SWITCH.match(
                            arguments[2]) else arguments[2:]:
                        if argument.startswith("--"):
                            self.assertIn(argument, options)
                            continue
                        self.assertRegex(argument, SWITCH)
                        self.assertIn(SWITCH.match(argument).group(1), known)
            for arguments in door_arguments(page):
                with self.subTest(page=name, args=arguments):
                    for argument in arguments:
                        if argument.startswith("--"):
                            self.assertIn(argument, options)
                            continue
                        self.assertIn(SWITCH.match(argument).group(1), known)

    def test_every_package_page_starts_the_door_with_a_drop_file(self):
        for name in PACKAGES:
            with self.subTest(name):
                page = (GUIDES / f"{name}.md").read_text()
                entries = launcher_lines(page) + [["DATA"] + a for a in door_arguments(page)]
                self.assertTrue(entries, "no command line")
                for arguments in entries:
                    drop = arguments[1]
                    self.assertTrue(drop.startswith("/D") or not SWITCH.match(drop), arguments)

    def test_the_enigma_entry_starts_and_a_menu_item_reaches_it(self):
        # ENiGMA½ does not start an entry without config.name, and a door
        # entry is reached only from a menu item that names it.
        page = (GUIDES / "enigma.md").read_text()
        blocks = re.findall(r"(?s)```hjson\n(.*?)```", page)
        entry = next(block for block in blocks if "doorBackgammon: {" in block)
        self.assertTrue(entry.startswith("menus: {"), entry)
        header, config = entry.split("config: {", 1)
        self.assertRegex(header, r"(?m)^\s+desc: \S")
        self.assertRegex(header, r"(?m)^\s+module: abracadabra$")
        self.assertRegex(config, r"(?m)^\s+name: \S")
        self.assertTrue(any(re.fullmatch(r'\{ value: \{ command: "[A-Z]+" \} action: @menu:doorBackgammon \}\n',
                                         block) for block in blocks), blocks)
        # Every entry of the page has its name.
        for block in blocks:
            if "module: abracadabra" in block:
                self.assertRegex(block, r"(?m)^\s+name: \S", block)

    def test_every_page_says_that_the_bbs_type_does_not_matter_with_d(self):
        for name in PACKAGES + ["other", "README"]:
            with self.subTest(name):
                page = " ".join((GUIDES / f"{name}.md").read_text().split())
                self.assertIn("vellsetup's BBS type does not matter", page)


if __name__ == "__main__":
    unittest.main(verbosity=2)
