#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// What the server answers for one path.
struct Response {
    int status = 200;
    std::string contentType = "text/html; charset=utf-8";
    std::string body;
    // Extra header lines, such as Set-Cookie or Content-Disposition.
    std::vector<std::pair<std::string, std::string>> headers;
    // When not 0, the body is repeated until this many bytes are sent, so that a large
    // body needs no large string.
    std::uint64_t streamedLength = 0;
    // Announces the whole length, sends half of it and closes: a transfer that breaks.
    bool cutShort = false;
    // The body follows the head only after this long, or when the client gives up: a
    // slow page.
    std::chrono::milliseconds bodyDelay{0};
};

// An HTTP/1.1 server on 127.0.0.1 at a port the system picks, for tests. It runs on its
// own thread from construction to destruction; every answer closes its connection.
// Routes may be changed while it runs.
class LoopbackServer {
public:
    // Fails with std::runtime_error when no socket can be opened.
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void route(const std::string& path, Response response);
    // Answers `from` with a redirect (302 unless told) to `to`.
    void redirect(const std::string& from, const std::string& to, int status = 302);
    // Paths without a route are looked up as files below `folder`.
    void serveFolder(const std::string& folder);

    int port() const;
    // "http://127.0.0.1:PORT" followed by `path`.
    std::string url(const std::string& path) const;
    // How many requests for `path` (query left out) arrived so far.
    int requestCount(const std::string& path) const;

    struct State;

private:
    std::unique_ptr<State> state;
};

}  // namespace test_support
