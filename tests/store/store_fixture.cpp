#include "tests/store/store_fixture.h"

#include <fcntl.h>
#include <unistd.h>

bool LockIsFree(const std::filesystem::path& dir) {
  // A description of its own: an open-file-description lock held by any
  // other one, in this process too, is in the way.
  const int fd = ::open((dir / kLockFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  const bool free = ::fcntl(fd, F_OFD_SETLK, &whole) == 0;
  ::close(fd);
  return free;
}

std::optional<InputEvent> WatchedCaller::Read(std::chrono::milliseconds timeout) {
  // Only a real wait counts as a key wait; a look for a waiting key does not.
  if (timeout.count() > 0 && before_key) before_key(++keys_);
  return inner_.Read(timeout);
}

WatchedDoor::WatchedDoor(TestDoor& base, std::string first, std::string last)
    : caller(base.caller),
      door(caller, base.clock, base.files, DoorSettings{}),
      session{door, base.files, base.dice, base.session.Today} {
  door.first_name = std::move(first);
  door.last_name = std::move(last);
  session.PlayerName = door.first_name + (door.last_name.empty() ? "" : " " + door.last_name);
  session.MaxGames = base.session.MaxGames;
  session.MaxDays = base.session.MaxDays;
}
