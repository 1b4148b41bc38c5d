// Hang-up signals: SIGHUP and SIGTERM end the call. Their handler only sets a
// flag and writes a byte to a pipe, so that whatever waits (a channel in
// poll(), a write to the caller, a wait for a lock) wakes at once and ends the
// call from the ordinary flow of the program (locks released, the terminal
// restored). The handler is installed without SA_RESTART, so a blocking call
// returns EINTR. SIGPIPE is ignored: a write to a caller who is gone fails
// with EPIPE instead.
#pragma once

// Installs the handlers (once per process; later calls do nothing).
void WatchForHangup();

// True once SIGHUP or SIGTERM has arrived.
[[nodiscard]] bool HangupArrived();

// The descriptor to poll for reading: readable once a hang-up has arrived.
// -1 before WatchForHangup.
[[nodiscard]] int HangupWakeDescriptor();

// Empties the wake-up pipe after poll() found it readable; HangupArrived()
// says whether it was a hang-up.
void DrainHangupWake();

// For a program whose own handler takes the end signals (the setup
// program's console): called from that handler, it marks the hang-up as
// this module's handler does, so that a wait for the lock ends too. Safe in a
// signal handler.
void NoteHangup();

// Forgets a hang-up that arrived (a test sends itself several).
void ForgetHangup();
