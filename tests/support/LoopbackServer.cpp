/*
 * Runs an HTTP server on its own thread for the lifetime of an object, and steps the game while
 * real network time passes. The constructor registers the routes, binds a port, starts the thread
 * and waits up to ten seconds for the accept loop; the destructor ends that loop. Route handlers
 * run outside the test's thread, so data they share with a test needs its own guard.
 */
#include "tests/support/LoopbackServer.h"

#include "engine/net/HttpSystem.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>

LoopbackServer::LoopbackServer(const std::function<void(httplib::Server&)>& routes)
{
    routes(server);
    // One request per connection: a kept-alive idle connection would hold stop() for seconds.
    server.set_keep_alive_max_count(1);
    port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) throw std::runtime_error("loopback server: cannot bind 127.0.0.1");
    // The socket listens from here on; connections wait in its backlog until the loop accepts.
    thread = std::thread([this] { server.listen_after_bind(); });
    // stop() before the accept loop runs would be lost and the loop would never end.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server.is_running() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer()
{
    // Stopping makes the listening call return, which lets the thread end. Joining first would
    // wait forever.
    server.stop();
    if (thread.joinable()) thread.join();
}

std::string LoopbackServer::Url(std::string_view path) const
{
    return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
}

std::string LoopbackServer::WriteServicesFile(const std::string& file, double timeoutSeconds) const
{
    std::string url = Url();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the caller gets its name.
    std::ofstream(file) << R"({"timeoutSeconds": )" << timeoutSeconds << R"(, "services": {"remoteConfig": ")" << url
                        << R"(/config/remote.json", "ipLocation": ")" << url << R"(", "adSwitch": ")" << url
                        << R"(", "dataCentre": ")" << url << R"(", "reporting": ")" << url << R"("}})";
    return file;
}

int LoopbackServer::ClosedPort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname then reads back the number. If a call
    // fails, the result stays -1.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int p = -1;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        p = ntohs(addr.sin_port);
    if (fd >= 0) ::close(fd);
    return p;
}

bool StepUntilNetwork(TestApp& app, const std::function<bool()>& pred, double realSeconds)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (std::chrono::steady_clock::now() < end) {
        if (pred()) return true;
        app.Step();
        engine::HttpSystem::Get().WaitForActivity(2);
    }
    // The last step may have fulfilled the condition just as time ran out. With zero seconds this
    // is the sole check.
    return pred();
}
