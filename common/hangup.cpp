#include "common/hangup.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace {

// What the signal handler may touch: a flag and the pipe's descriptors.
volatile sig_atomic_t hangup_arrived = 0;
int wake_pipe[2] = {-1, -1};

extern "C" void OnHangup(int) { NoteHangup(); }

}  // namespace

void NoteHangup() {
  const int saved_errno = errno;
  hangup_arrived = 1;
  const char byte = 1;
  // The pipe is non-blocking: when it is full, a wake-up is already waiting.
  if (wake_pipe[1] >= 0) [[maybe_unused]]
    const auto written = write(wake_pipe[1], &byte, 1);
  errno = saved_errno;
}

void WatchForHangup() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // Without the pipe the flag still works: poll() returns EINTR on a signal.
  if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe[0] = wake_pipe[1] = -1;
  struct sigaction action {};
  action.sa_handler = OnHangup;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGHUP);
  sigaddset(&action.sa_mask, SIGTERM);
  // No SA_RESTART: a write blocked on a caller who no longer reads returns.
  action.sa_flags = 0;
  sigaction(SIGHUP, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

bool HangupArrived() { return hangup_arrived != 0; }

int HangupWakeDescriptor() { return wake_pipe[0]; }

void DrainHangupWake() {
  if (wake_pipe[0] < 0) return;
  char drain[64];
  while (read(wake_pipe[0], drain, sizeof drain) > 0) {
  }
}

void ForgetHangup() {
  hangup_arrived = 0;
  DrainHangupWake();
}
