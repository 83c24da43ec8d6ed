// The id of a process that has come and gone: what a save killed midway
// leaves in its temporary file's name.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// A child that ends at once, reaped: its id names no process until the
// system's ids wrap around.
inline pid_t EndedProcessId() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

}  // namespace testsupport
