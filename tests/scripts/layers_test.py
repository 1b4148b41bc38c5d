#!/usr/bin/python3
"""The layers: scripts/layers over small trees, one per way of hiding an
include against the direction, and the build's include directories, which
let the compiler find only the files of the units below.

Env: VELL_BUILD (the build directory), CXX (its compiler)."""

import importlib.machinery
import importlib.util
import json
import os
import pathlib
import shutil
import subprocess
import tempfile
import unittest

SOURCE = pathlib.Path(__file__).resolve().parents[2]
SCRIPT = SOURCE / "scripts" / "layers"
BUILD = pathlib.Path(os.environ["VELL_BUILD"]).resolve()
CXX = os.environ["CXX"]


def load_layers():
    loader = importlib.machinery.SourceFileLoader("layers", str(SCRIPT))
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader("layers", loader))
    loader.exec_module(module)
    return module


LAYERS = load_layers()
SCREEN = '"door/shell/main_menu.h"'

# A tree that passes: own headers by root path and beside the file, headers
# below, system headers, and the lock where it belongs.
CLEAN = {
    "common/text.h": "#pragma once\n#include <string>\n",
    "door/play/board.h": '#pragma once\n#include "common/text.h"\n',
    "door/play/board.cpp": '#include "board.h"\n#include <sys/stat.h>\n',
    "door/store/game_file.cpp": ('#include "door/play/board.h"\n#include <vector>\n'
                                 "// not an include: #include " + SCREEN + "\n"
                                 "void Commit() { LockFor(); Transaction t; }\n"),
    "door/shell/main_menu.h": '#pragma once\n#include "door/turn/turn.h"\n',
    "door/CMakeLists.txt": "# include every folder\nadd_subdirectory(play)\n",
    "door/vellgame-door": "#!/bin/sh\n# include the data directory\n",
    "setup/setup_menu.cpp": '#include "door/store/game_file.h"\nvoid Save() { Transaction t; }\n',
}

# (name, file, its text, what scripts/layers says)
FOOLED = [
    ("dot-dot through a folder below", "door/store/rows.cpp",
     '#include "common/../door/shell/main_menu.h"\n',
     "door/store/rows.cpp:1: door/store must not include common/../door/shell/main_menu.h (door/shell/main_menu.h)"),
    ("dot-dot beside the file", "door/store/rows.cpp", '#include "../shell/main_menu.h"\n',
     "door/store must not include ../shell/main_menu.h (door/shell/main_menu.h)"),
    ("angle brackets", "door/store/rows.cpp", "#include <door/shell/main_menu.h>\n",
     "door/store must not include door/shell/main_menu.h (door/shell/main_menu.h)"),
    ("a macro", "door/store/rows.cpp", "#define SCREEN " + SCREEN + "\n#include SCREEN\n",
     "door/store/rows.cpp:2: an include through a macro cannot be checked: SCREEN"),
    ("an .inc file", "door/store/rows.inc", "#include " + SCREEN + "\n",
     "door/store/rows.inc:1: door/store must not include door/shell/main_menu.h"),
    ("a file with no suffix", "door/store/rows", "#include " + SCREEN + "\n",
     "door/store/rows:1: door/store must not include door/shell/main_menu.h"),
    ("a line splice", "door/store/rows.cpp", "#include \\\n" + SCREEN + "\n",
     "door/store must not include door/shell/main_menu.h"),
    ("a comment in the directive", "door/store/rows.cpp", "/* x */ # /* y */ include " + SCREEN + "\n",
     "door/store must not include door/shell/main_menu.h"),
    ("the digraph", "door/store/rows.cpp", "%:include " + SCREEN + "\n",
     "door/store must not include door/shell/main_menu.h"),
    ("include_next", "door/store/rows.cpp", "#include_next " + SCREEN + "\n",
     "door/store must not include door/shell/main_menu.h"),
    ("out of the tree", "door/store/rows.cpp", '#include "../../../elsewhere/door/shell/main_menu.h"\n',
     "(outside the source tree)"),
    ("an absolute path", "door/store/rows.cpp", '#include "/src/door/shell/main_menu.h"\n',
     "an include by absolute path cannot be checked: /src/door/shell/main_menu.h"),
    ("a copy of a folder", "door/store_copy/rows.cpp", "#include " + SCREEN + "\n",
     "door/store_copy/rows.cpp: the folder has no row in scripts/layers"),
    ("a file above door/store's units", "door/play/rows.cpp", '#include "door/store/game_file.h"\n',
     "door/play must not include door/store/game_file.h"),
    ("the lock in a screen", "door/shell/start_menu.cpp", "void Start() { auto held = LockForChange(files); }\n",
     "door/shell/start_menu.cpp:1: door/shell must not take the lock or a transaction: LockFor"),
    ("the directory's own lock in the turn", "door/turn/turn.cpp", "void Take() { auto held = files.Lock(); }\n",
     "door/turn/turn.cpp:1: door/turn must not take the lock or a transaction: .Lock("),
    ("a transaction in the kit", "door/kit/door.cpp", "// a Transaction of the kit\n",
     "door/kit/door.cpp:1: door/kit must not take the lock or a transaction: Transaction"),
]


def write_tree(root, files):
    for name, text in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


def run_layers(root):
    return subprocess.run(["/usr/bin/python3", str(SCRIPT), str(root)], capture_output=True, text=True)


class ScriptOverFixtureTrees(unittest.TestCase):
    def setUp(self):
        self.root = pathlib.Path(tempfile.mkdtemp(prefix="vell-layers-"))
        self.addCleanup(shutil.rmtree, self.root)

    def test_a_tree_within_its_layers_passes(self):
        write_tree(self.root, CLEAN)
        result = run_layers(self.root)
        self.assertEqual((result.returncode, result.stderr), (0, ""))

    def test_a_link_to_a_file_above_is_caught(self):
        write_tree(self.root, CLEAN)
        (self.root / "door/store/screens.h").symlink_to("../shell/main_menu.h")
        result = run_layers(self.root)
        self.assertEqual(result.returncode, 1)
        self.assertIn("door/store/screens.h: a link cannot be checked", result.stderr)

    def test_every_way_of_hiding_an_include_is_caught(self):
        write_tree(self.root, CLEAN)
        for name, path, text, fault in FOOLED:
            with self.subTest(name):
                write_tree(self.root, {path: text})
                result = run_layers(self.root)
                (self.root / path).unlink()
                self.assertEqual(result.returncode, 1)
                self.assertIn(fault, result.stderr)


def probe(unit):
    """One file of the unit in this source tree, as an include names it."""
    if (SOURCE / unit).is_file():
        return unit
    return min(path.relative_to(SOURCE).as_posix() for path in (SOURCE / unit).glob("*.h"))


class BuildIncludeDirectories(unittest.TestCase):
    def test_each_library_finds_exactly_the_files_of_the_units_it_reaches(self):
        reached = LAYERS.reach(LAYERS.table())
        stages = {path.name: path for path in (BUILD / "layers").iterdir()}
        programs = [unit for unit in reached if unit != "door/session.h"]
        self.assertEqual(sorted(stages), sorted(name.replace("/", "_").replace(".", "_") for name in programs))
        for unit in programs:
            with self.subTest(unit):
                lines = []
                for other in reached:
                    path = probe(other)
                    spellings = [f'"{path}"', f"<{path}>", f'"common/../{path}"', f'"door/play/../../{path}"']
                    for spelling in spellings if other not in reached[unit] else spellings[:1]:
                        found = other in reached[unit]
                        lines += [f"#if {'!' if found else ''}__has_include({spelling})",
                                  f"#error {'misses' if found else 'finds'} {spelling}", "#endif"]
                result = subprocess.run([CXX, "-std=c++20", "-E", "-P", "-x", "c++", "-",
                                         "-I", str(stages[unit.replace("/", "_").replace(".", "_")]),
                                         "-o", os.devnull],
                                        input="\n".join(lines) + "\n", capture_output=True, text=True,
                                        cwd=tempfile.gettempdir())
                self.assertEqual(result.returncode, 0, result.stderr)

    def test_no_library_has_the_source_tree_on_its_include_path(self):
        commands = json.loads((BUILD / "compile_commands.json").read_text())
        checked = 0
        for command in commands:
            source = pathlib.Path(command["file"]).resolve()
            if not source.is_relative_to(SOURCE) or source.relative_to(SOURCE).parts[0] not in LAYERS.CHECKED_FOLDERS:
                continue
            checked += 1
            words = command["command"].split()
            for word, following in zip(words, words[1:] + [""]):
                folder = word[2:] or following if word.startswith("-I") else None
                if folder is None:
                    continue
                folder = pathlib.Path(folder).resolve()
                with self.subTest(source=str(source), folder=str(folder)):
                    self.assertTrue(folder.is_relative_to(BUILD) or not folder.is_relative_to(SOURCE))
        self.assertGreater(checked, 0)


if __name__ == "__main__":
    unittest.main()
