"""The one expect loop of the end-to-end drivers: collects what a source
delivers and waits for expected bytes. A source is a subclass with
receive(timeout): the next bytes, b"" once the source has ended, or None
when nothing came within the timeout."""

import os
import select
import time

# Seconds that a test waits for what must happen at once (a prompt after a
# key, the door's end on a hang-up, a closed line seen): far above what a
# loaded machine takes, which is milliseconds, and far below the waits that a
# fault shows (a BBS's SIGTERM five seconds after the hang-up is caught by
# the order of events, a wait that never ends by this). The times themselves
# are measured by scripts/perf.
AT_ONCE = 20.0


def encoded(text):
    """Bytes as they are, text as code page 437."""
    return text.encode("cp437") if isinstance(text, str) else text


class ExpectStream:
    def __init__(self):
        self.output = b""   # everything received
        self.seen = 0       # how far the expectations have consumed
        self.closed = False
        self.reads = 0      # the chunks received

    def receive(self, timeout):
        raise NotImplementedError

    def pump(self, timeout):
        """Takes what arrives within timeout; False once the source has ended."""
        if self.closed:
            return False
        chunk = self.receive(timeout)
        if chunk is None:
            return True
        if not chunk:
            self.closed = True
            return False
        self.reads += 1
        self.output += chunk
        return True

    def expect_first(self, *choices, timeout=AT_ONCE):
        """Waits until one of the choices (text in code page 437, or bytes)
        arrives after the last expectation; returns the index of the one that
        came first and the bytes up to and including it."""
        wanted = [encoded(choice) for choice in choices]
        deadline = time.monotonic() + timeout
        while True:
            found = [(at, index) for index, text in enumerate(wanted)
                     for at in [self.output.find(text, self.seen)] if at >= 0]
            if found:
                at, index = min(found)
                chunk = self.output[self.seen:at + len(wanted[index])]
                self.seen = at + len(wanted[index])
                return index, chunk
            left = deadline - time.monotonic()
            if left <= 0 or not self.pump(min(left, 0.5)):
                if any(self.output.find(text, self.seen) >= 0 for text in wanted):
                    continue
                why = "the output ended" if self.closed else "the time was up"
                shown = wanted[0] if len(wanted) == 1 else wanted
                raise AssertionError("did not see %r (%s); last output: %r" % (shown, why, self.output[-600:]))

    def expect(self, wanted, timeout=AT_ONCE):
        """Waits until wanted arrives after the last expectation; returns the
        bytes from there up to and including it."""
        return self.expect_first(wanted, timeout=timeout)[1]

    def quiet_for(self, seconds):
        """What arrives within seconds after the last expectation (nothing,
        when the door waits for a key)."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline and self.pump(max(0.0, deadline - time.monotonic())):
            pass
        return self.output[self.seen:]

    def wait_closed(self, timeout=AT_ONCE):
        """Takes everything until the source ends; whether it did in time."""
        deadline = time.monotonic() + timeout
        while not self.closed and time.monotonic() < deadline:
            self.pump(min(0.5, max(0.0, deadline - time.monotonic())))
        return self.closed


class DescriptorStream(ExpectStream):
    """What a file descriptor (a pipe, a pseudo-terminal, a socket) delivers;
    a read error counts as its end, as on a pseudo-terminal whose other side
    has closed."""

    def __init__(self, fd):
        super().__init__()
        self.fd = fd

    def receive(self, timeout):
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return None
        try:
            return os.read(self.fd, 65536)
        except BlockingIOError:
            return None
        except OSError:
            return b""
