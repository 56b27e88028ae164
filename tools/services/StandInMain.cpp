// services-standin: serves the outside HTTP services of the game on 127.0.0.1 for desktop runs
// and tests. Prints "listening on http://127.0.0.1:PORT" once it accepts connections.
#include "StandInServices.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// Returns the exit code for a bad command line, so main can return the call itself.
int Usage()
{
    std::fprintf(stderr, "Usage: services-standin [--port N (default 18642, 0: any)] [--replies FILE] [--quiet]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    int port = 18642;
    bool quiet = false;
    StandInReplies replies;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option given last without its value fails the i + 1 test and falls through to Usage.
        if (a == "--port" && i + 1 < argc) {
            char* end = nullptr;
            long p = std::strtol(argv[++i], &end, 10);
            // strtol stops at the first character that is no digit, so "80x" leaves end at the x
            // and is refused.
            if (*end || p < 0 || p > 65535) return Usage();
            port = int(p);
        } else if (a == "--replies" && i + 1 < argc) {
            std::ifstream in(argv[++i], std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            std::string error;
            // A file that could not be opened leaves in failed, and the message below uses that to
            // tell a read error from bad content.
            if (!in || !replies.Load(text.str(), error)) {
                std::fprintf(stderr, "services-standin: %s: %s\n", argv[i], in ? error.c_str() : "cannot read");
                return 1;
            }
        } else if (a == "--quiet") {
            quiet = true;
        } else {
            return Usage();
        }
    }

    // Signals are taken by sigwait below, so stop() runs on an ordinary thread.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must come before any thread starts, because new threads inherit the mask. A signal that
    // arrives early stays pending until sigwait takes it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    httplib::Server server;
    StandInServices services(replies);
    services.Install(server);
    if (!quiet)
        server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
            std::printf("%d %s %s\n", res.status, req.method.c_str(), req.target.c_str());
            std::fflush(stdout);
        });
    // Loopback only: these services are never reachable from another machine.
    int bound = port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", port) ? port : -1);
    // With port 0 bound holds the port the system chose; a failed bind gives -1.
    if (bound <= 0) {
        std::fprintf(stderr, "services-standin: cannot bind 127.0.0.1:%d\n", port);
        return 1;
    }
    // listen_after_bind blocks until stop(), so it gets its own thread and main is left to wait
    // for signals.
    std::thread loop([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::printf("listening on http://127.0.0.1:%d\n", bound);
    // Into a pipe stdout is buffered, and a script waiting for this line would hang while main
    // sits in sigwait.
    std::fflush(stdout);
    int sig = 0;
    sigwait(&stopSignals, &sig);
    // stop() makes the loop return so that join can finish; destroying a thread that is still
    // joinable would terminate the program.
    server.stop();
    loop.join();
    return 0;
}
