#pragma once
// Another process that holds a store's file, as a second copy of the game or a backup tool would.
#include <string>
#include <sys/types.h>

// Forks a process that takes `db` with an exclusive transaction and keeps it `ms` milliseconds,
// then lets go and exits (ms < 0: until it is killed). Returns its pid once it holds the file,
// -1 when it could not start. The caller waits for it (waitpid).
pid_t HoldStoreInAnotherProcess(const std::string& db, int ms = -1);
