#pragma once

namespace rt {

// Takes the kernel's lock on an open file (flock), shared or exclusive. The kernel lets
// go of it when its holder closes the file or dies, so that a game that crashed never
// keeps the others waiting. While another program holds it, this waits up to waitMs,
// trying again every few milliseconds, with the program's windows painted but taking no
// input and no timer ticks (a tick that falls in the wait is not made up). False when the
// wait ran out; true also where the file system has no such locks.
bool lockFile(int fd, bool exclusive, int waitMs);

} // namespace rt
