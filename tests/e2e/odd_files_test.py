"""Damaged and odd files in every data file's place, as someone with write
access to the shared data directory could plant them: the door never
crashes or hangs, answers each with its ordinary message for a damaged file
of that kind, reads no more of a file than its format holds (the runs have a
small address space, so an endless file fails fast instead of eating the
machine), and leaves every other file as it was."""

import concurrent.futures
import os
import shutil
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from door_call import AT_ONCE, VELLGAME, DoorCall, crlf, make_data_dir, write_door_sys  # noqa: E402

SANITIZED = bool(os.environ.get("VELL_SANITIZED"))
# Far more than the door needs, far less than an endless file would take.
ADDRESS_SPACE = 96 << 20
# Each call must be over within this (a hang fails the row, it does not stall).
CALL_LIMIT = 60.0
TEN_MEGABYTES = (b"7" * 98 + b"\r\n") * (10_000_000 // 100)
BINARY = bytes((i * 7919 + 13) % 256 for i in range(20_000))


def limited(command, peak_file):
    """The command with a small address space, run by GNU time, which
    writes the door's own peak memory (kB) to peak_file."""
    if not SANITIZED:
        command = ["/bin/sh", "-c", 'ulimit -v %d && exec "$@"' % (ADDRESS_SPACE // 1024), "sh"] + command
    return ["/usr/bin/time", "-f", "%M", "-o", peak_file] + command


class LimitedCall(DoorCall):
    """DoorCall with a small address space, ended with its peak memory."""

    def __init__(self, data_dir, drop_file, peak_file):
        super().__init__(data_dir, drop_file, command=limited([VELLGAME, "/D" + drop_file], peak_file))
        self.peak_file = peak_file

    def ended(self):
        # Not reaped here: end() takes the exit status.
        return os.waitid(os.P_PID, self.process.pid, os.WEXITED | os.WNOHANG | os.WNOWAIT) is not None

    def play(self, keys_for, deadline):
        """Answers each prompt that shows with keys_for(output) at once, and
        a key wait without a prompt (quiet output) with a key, until the
        door ends."""
        quiet_since = time.monotonic()
        answered = 0
        while time.monotonic() < deadline:
            before = len(self.output)
            alive = self.pump(0.05)
            if len(self.output) != before:
                quiet_since = time.monotonic()
            if not alive or self.ended():
                return
            if len(self.output) == answered:
                continue
            keys = keys_for(self.output)
            if keys is None and time.monotonic() - quiet_since < 0.15:
                continue
            try:
                self.send(keys or "k")
            except BrokenPipeError:
                return
            answered = len(self.output)
        raise AssertionError("the door still runs after %.0f s; last output: %r" % (CALL_LIMIT, self.output[-300:]))

    def end(self):
        """Exit status (negative: the signal) and peak resident memory in kB."""
        self.process.stdin.close()
        _, status = os.waitpid(self.process.pid, 0)
        self.process.returncode = os.waitstatus_to_exitcode(status)
        while self.pump(0):
            pass
        self.process.stdout.close()
        with open(self.peak_file) as f:
            lines = f.read().split()
        return self.process.returncode, int(lines[-1]) if lines and lines[-1].isdigit() else None


def caller_keys(output):
    """What a caller types at whatever the door last showed: the menu's
    instructions, rules and game 1 in turn, then quit."""
    tail = output[-200:]
    if tail.endswith(b"Continue,Stop,Non-stop ? "):
        return "s"
    if tail.endswith(b"Select which game: "):
        return "1\r"
    if tail.endswith(b"Command: "):
        shown = output.count(b"Command: ")
        return {1: "5", 2: "6", 3: "1"}.get(shown, "8")
    if tail.endswith(b"Hit Any Key...") or tail.endswith(b"Hit any key to continue..."):
        return "k"
    return None


# Each place: the file's name, what the door does with a directory, FIFO or
# link there (its report), and the ordinary content it holds.
REFUSED = "refused"   # links are damage: run-time error 5, "a symbolic link"
FOLLOWED = "followed"  # links are followed to a regular file
PLACES = {
    "index": ("Vellgame.gam", REFUSED),
    "score file": ("Vellgame.sco", REFUSED),
    "listed game file": ("Vgame1.gam", REFUSED),
    "control file": ("Vellgame.ctl", FOLLOWED),
    "instructions": ("VNstruct.txt", FOLLOWED),
    "rules": ("VRules.txt", FOLLOWED),
    "drop file": ("DOOR.SYS", FOLLOWED),
}
KINDS = ("empty", "one huge line", "10 MB", "binary", "a directory", "a FIFO", "a dangling link",
         "a link to a regular file elsewhere", "an endless device", "a sparse file of 256 MB")


class Site:
    """A data directory with one listed game, the caller's drop file, and a
    place for files outside it."""

    def __init__(self):
        self.data = make_data_dir(scores=("ANN LEE", "40", "BOB RAY", "7"), index=("0", "1", "end"))
        with open(os.path.join(self.data, "Vgame1.gam"), "wb") as f:
            f.write(crlf(["False", "9/14/1992", "", "BOB RAY"] + [""] * 7))
        self.drop = write_door_sys(self.data, "Ann Lee")
        self.elsewhere = tempfile.mkdtemp(prefix="vell-elsewhere-")

    def close(self):
        shutil.rmtree(self.data, ignore_errors=True)
        shutil.rmtree(self.elsewhere, ignore_errors=True)

    def plant(self, name, kind):
        """Puts the odd thing in name's place; returns a description of it
        to compare after the call."""
        path = os.path.join(self.data, name)
        original = open(path, "rb").read()
        os.remove(path)
        contents = {"empty": b"", "one huge line": b"x" * 3_000_000, "10 MB": TEN_MEGABYTES, "binary": BINARY}
        if kind in contents:
            with open(path, "wb") as f:
                f.write(contents[kind])
        elif kind == "a sparse file of 256 MB":
            with open(path, "wb") as f:
                f.write(original)
                f.truncate(256 << 20)
        elif kind == "a directory":
            os.mkdir(path)
        elif kind == "a FIFO":
            os.mkfifo(path)
        elif kind == "a dangling link":
            os.symlink(os.path.join(self.elsewhere, "gone"), path)
        elif kind == "an endless device":
            os.symlink("/dev/zero", path)
        else:
            target = os.path.join(self.elsewhere, "secret.txt")
            with open(target, "wb") as f:
                f.write(original)
            os.symlink(target, path)

    def others(self, name):
        """The bytes of every regular file but name and the lock file."""
        files = {}
        for entry in sorted(os.listdir(self.data)):
            path = os.path.join(self.data, entry)
            if entry != name and entry.lower() != "vellgame.lck" and os.path.isfile(path) and not os.path.islink(path):
                with open(path, "rb") as f:
                    files[entry] = f.read()
        return files

    def kind_now(self, name):
        path = os.path.join(self.data, name)
        info = os.lstat(path)
        return info.st_mode, info.st_size, os.readlink(path) if os.path.islink(path) else None


def expected_report(place, kind):
    """What the door must say for the kind in the place: (text on standard
    error or the caller's screen, exit code); None where the content is read
    as the format reads any content (checked only for no crash or hang)."""
    name, links = PLACES[place]
    non_regular = {"a directory": "a directory", "a FIFO": "a FIFO", "an endless device": "a character device"}
    if links == REFUSED and kind in ("a dangling link", "a link to a regular file elsewhere", "an endless device"):
        return "Runtime error 5\r\n%s: not a regular file: a symbolic link" % name, 5
    if place in ("instructions", "rules"):
        if kind in non_regular or kind == "a dangling link":
            return "File %s missing - please inform sysop" % name, 0
        return None
    if place == "drop file":
        if kind in non_regular:
            return "cannot be read: not a regular file: %s" % non_regular[kind], 2
        if kind == "a dangling link":
            return "is missing!", 2
        return None
    if kind in non_regular:
        return "Runtime error 5\r\n%s: not a regular file: %s" % (name, non_regular[kind]), 5
    if place == "control file" and kind == "a dangling link":
        return "ERROR: Configuration file", 2
    return None


def run_row(place, kind):
    site = Site()
    call = None
    try:
        name = PLACES[place][0]
        site.plant(name, kind)
        others = site.others(name)
        planted = site.kind_now(name)
        call = LimitedCall(site.data, site.drop, os.path.join(site.elsewhere, "peak"))
        started = time.monotonic()
        try:
            call.play(caller_keys, started + CALL_LIMIT)
        except AssertionError as hung:
            call.process.kill()
            call.end()
            return {"hung": str(hung)}
        code, peak = call.end()
        return {"code": code, "peak": peak, "took": time.monotonic() - started, "output": call.output,
                "stderr": call.process.stderr.read(), "others_kept": site.others(name) == others,
                "planted_kept": site.kind_now(name) == planted}
    finally:
        if call:
            call.process.stderr.close()
        site.close()


class OddFiles(unittest.TestCase):
    def test_every_odd_file_in_every_place_is_refused_or_read_within_its_limits(self):
        # A text is sent as it is read: a sparse file of one long line is
        # that many bytes for the caller, which is no damage.
        rows = [(place, kind) for place in PLACES for kind in KINDS
                if not (kind == "a sparse file of 256 MB" and place in ("instructions", "rules"))]
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            results = dict(zip(rows, pool.map(lambda row: run_row(*row), rows)))
            ordinary = run_row("rules", "a link to a regular file elsewhere")
        for (place, kind), result in results.items():
            with self.subTest(place=place, kind=kind):
                self.assertNotIn("hung", result)
                self.assertGreaterEqual(result["code"], 0, result["stderr"][-500:])
                self.assertIn(result["code"], (0, 2, 5, 100, 106), result["stderr"][-500:])
                self.assertTrue(result["others_kept"], "another file changed")
                self.assertTrue(result["planted_kept"], "the planted file changed")
                expected = expected_report(place, kind)
                shown = result["stderr"] + result["output"]
                if expected:
                    text, code = expected
                    # The report spells the name as the door asked for it.
                    self.assertIn(text.lower().encode("cp437"), shown.lower(), shown[-500:])
                    self.assertEqual(result["code"], code, shown[-500:])
                elif result["code"] != 0:
                    # Content a format cannot read is its run-time error
                    # (a number line that is no number, a listed game that
                    # is missing), or the kit's damaged drop file.
                    report = b"is damaged" if place == "drop file" else b"Runtime error %d" % result["code"]
                    self.assertIn(report, shown, shown[-500:])
                if not SANITIZED:
                    # Whatever the file, the door's memory is what it is
                    # with an ordinary one, give or take 4 MB.
                    self.assertLess(result["peak"], ordinary["peak"] + 4096,
                                    "peak %d kB, %d kB with an ordinary file" % (result["peak"], ordinary["peak"]))

    def test_game_numbers_outside_1_to_99_name_no_game_whatever_files_exist(self):
        site = Site()
        self.addCleanup(site.close)
        for number in (0, 100):
            with open(os.path.join(site.data, "Vgame%d.gam" % number), "wb") as f:
                f.write(crlf(["False", "9/14/1992", "", "BOB RAY"] + [""] * 7))
        before = site.others("")
        call = DoorCall(site.data, site.drop)
        call.expect("Hit Any Key...")
        call.send("k")
        for number in ("0", "100"):
            call.expect("Command: ")
            call.send("4")
            call.expect("Game to join: ")
            call.send(number + "\r")
            call.expect("Sorry but that game does not exist!")
            call.send("k")
            call.expect("Command: ")
            call.send("1")
            call.expect("Select which game: ")
            call.send(number + "\r")
            call.expect("That game does not exist!")
            call.send("k")
        call.expect("Command: ")
        call.send("8")
        self.assertEqual(call.finish(), 0)
        self.assertEqual(site.others(""), before)


def playing_game(turn, player_x, player_o):
    """The 35 lines of a game at the start position."""
    spikes = {1: "1.2", 12: "1.5", 17: "1.3", 19: "1.5", 24: "2.2", 13: "2.5", 8: "2.3", 6: "2.5"}
    return (["False", "9/14/1992", turn, player_x, player_o, "1", "", "0", "0", "0", "0"] +
            [spikes.get(spike, "0.0") for spike in range(1, 25)])


class Fifos(unittest.TestCase):
    """A FIFO opened by a reader would wait for a writer that never comes;
    a node that waited so while holding the lock would stop every other
    node at its start."""

    def setUp(self):
        self.site = Site()
        self.addCleanup(self.site.close)
        with open(os.path.join(self.site.data, "Vgame1.gam"), "wb") as f:
            f.write(crlf(playing_game("BOB RAY", "ANN LEE", "BOB RAY")))
        self.bob_drop = write_door_sys(os.path.join(self.site.elsewhere), "Bob Ray", node=2)

    def test_a_fifo_in_place_of_a_listed_game_file_ends_both_nodes_at_once_with_the_report(self):
        os.remove(os.path.join(self.site.data, "Vgame1.gam"))
        os.mkfifo(os.path.join(self.site.data, "Vgame1.gam"))
        before = self.site.others("Vgame1.gam")
        calls = [DoorCall(self.site.data, drop) for drop in (self.site.drop, self.bob_drop)]
        for call in calls:
            self.assertEqual(call.finish(timeout=AT_ONCE), 5)
            self.assertIn(b"Runtime error 5\r\nVgame1.gam: not a regular file: a FIFO", call.stderr())
        self.assertEqual(self.site.others("Vgame1.gam"), before)

    def test_a_fifo_read_under_the_lock_stops_no_other_node_from_reaching_its_menu(self):
        # The turn's kept roll is read under the lock when Bob takes his
        # turn; a FIFO there is no kept roll, and the turn goes on.
        os.mkfifo(os.path.join(self.site.data, "Vgame1.rol"))
        bob = DoorCall(self.site.data, self.bob_drop)
        bob.expect("Hit Any Key...")
        bob.send("k")
        bob.expect("Command: ")
        bob.send("1")
        bob.expect("Select which game: ")
        bob.send("1\r")
        bob.expect("Do you want to take your turn now? ")
        bob.send("y")
        bob.expect("Would you like to challenge ANN LEE to double? (y/N)")
        ann = DoorCall(self.site.data, self.site.drop)
        ann.expect("Hit Any Key...", timeout=AT_ONCE)
        ann.send("k")
        ann.expect("Command: ", timeout=AT_ONCE)
        for call in (ann, bob):
            call.hang_up()
            self.assertEqual(call.finish(), 0)


if __name__ == "__main__":
    unittest.main()
