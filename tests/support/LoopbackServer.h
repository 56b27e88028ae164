#pragma once
// A real HTTP server on 127.0.0.1 at an ephemeral port, inside the test process (cpp-httplib),
// serving the routes given to the constructor from its own thread.
#include "tests/support/TestApp.h"

#include <httplib.h>

#include <functional>
#include <string>
#include <string_view>
#include <thread>

class LoopbackServer {
public:
    explicit LoopbackServer(const std::function<void(httplib::Server&)>& routes);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return port; }
    // "http://127.0.0.1:PORT" + path
    std::string Url(std::string_view path = "") const;
    // Writes a services file (as --services reads it) that points every service at this server,
    // the remote configuration at its /config/remote.json; returns `file`.
    std::string WriteServicesFile(const std::string& file, double timeoutSeconds = 5) const;

    // A port on 127.0.0.1 that nothing listens on (it was bound and released).
    static int ClosedPort();

private:
    httplib::Server server;
    std::thread thread;
    int port = -1;
};

// Steps frames until pred() holds, letting real time pass for the network between frames
// (headless frames take no real time); false after `realSeconds` of real time.
bool StepUntilNetwork(TestApp& app, const std::function<bool()>& pred, double realSeconds = 20);
