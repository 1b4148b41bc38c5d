// The number of the run-time error an action ends with; 0 when it ends normally.
#pragma once

#include <functional>

#include "common/run_time_error.h"

inline int RunTimeNumber(const std::function<void()>& action) {
  try {
    action();
  } catch (const RunTimeError& error) {
    return error.Number();
  }
  return 0;
}
