/*
 * Forks a child that opens the database, begins its transaction and then writes one byte to a
 * pipe; the parent blocks on that byte, so it does not return before the child has got that far.
 */
#include "tests/support/StoreHolder.h"

#include <sqlite3.h>
#include <unistd.h>

pid_t HoldStoreInAnotherProcess(const std::string& db, int ms)
{
    int ready[2];
    if (pipe(ready) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        sqlite3* h = nullptr;
        sqlite3_open(db.c_str(), &h);
        sqlite3_exec(h, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        char c = 1;
        if (write(ready[1], &c, 1) != 1) _exit(3);
        if (ms < 0) pause();
        usleep(useconds_t(ms) * 1000);
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        // Skips the exit handlers and buffered output copied from the parent by fork.
        _exit(0);
    }
    char c;
    if (pid < 0 || read(ready[0], &c, 1) != 1) pid = -1;
    close(ready[0]);
    close(ready[1]);
    return pid;
}
