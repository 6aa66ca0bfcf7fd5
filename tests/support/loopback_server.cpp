/*
 * Answers HTTP requests on the loopback address from prepared routes, from files below a folder,
 * or with a 404. One thread accepts connections and gives each its own thread, which reads one
 * request, looks up the answer, sends it and closes the socket. The routes, the folder and the
 * request counts are shared with the test's thread under one mutex. Stopping runs in a fixed
 * order: wake and join the accept thread, interrupt and join the connection threads, then close
 * the remaining descriptors.
 */
#include "tests/support/loopback_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <list>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace test_support {

namespace {

// Checked before each read, so the collected data may pass this limit by less than one 4096-byte
// buffer.
constexpr std::size_t maxHeadBytes = 64 * 1024;
constexpr std::size_t maxBodyBytes = 1024 * 1024;
constexpr std::size_t maxConnections = 64;
// Applies to each single recv or send, not to the whole exchange: a client that keeps sending a
// little at a time is not cut off by it.
constexpr int socketTimeoutSeconds = 10;

struct Request {
    std::string method;
    std::string path;  // without the query
};

std::string reason(int status) {
    static const std::map<int, std::string> reasons{
        {200, "OK"},        {204, "No Content"},         {301, "Moved Permanently"},
        {302, "Found"},     {303, "See Other"},          {307, "Temporary Redirect"},
        {308, "Permanent Redirect"}, {400, "Bad Request"}, {403, "Forbidden"},
        {404, "Not Found"}, {500, "Internal Server Error"}};
    auto found = reasons.find(status);
    return found == reasons.end() ? "Status" : found->second;
}

std::string contentTypeOf(const std::string& path) {
    static const std::map<std::string, std::string> types{
        {".html", "text/html; charset=utf-8"}, {".htm", "text/html; charset=utf-8"},
        {".txt", "text/plain; charset=utf-8"}, {".css", "text/css"},
        {".js", "text/javascript"},            {".json", "application/json"},
        {".png", "image/png"},                 {".jpg", "image/jpeg"},
        {".gif", "image/gif"},                 {".svg", "image/svg+xml"}};
    auto dot = path.rfind('.');
    // A slash after the last dot means the dot belongs to a folder: "/v1.2/readme" has no
    // extension.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return "application/octet-stream";
    auto found = types.find(path.substr(dot));
    return found == types.end() ? "application/octet-stream" : found->second;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percentDecoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' without two hex digits after it stays as it is: "%41" becomes "A", but "%4" and
        // "%zz" are kept.
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Looks at whole segments only: "/a/../b" is refused, "/a..b" is not. It must get the decoded
// path, or "%2e%2e" would pass as an ordinary name.
bool climbsOut(const std::string& path) {
    std::istringstream segments(path);
    for (std::string segment; std::getline(segments, segment, '/');) {
        if (segment == "..") return true;
    }
    return false;
}

bool sendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return; otherwise SIGPIPE would end the process by default.
        ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

// Reads the request head, and a body of the announced length so that closing the
// connection does not reset it before the client has read the answer.
bool readRequest(int fd, Request& request) {
    std::string data;
    char buffer[4096];
    std::size_t headEnd;
    // Searches all the data again after each read, so a blank line split over two reads is still
    // found.
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        if (data.size() > maxHeadBytes) return false;
        ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        data.append(buffer, static_cast<std::size_t>(got));
    }
    std::istringstream head(data.substr(0, headEnd));
    std::string target;
    head >> request.method >> target;
    if (request.method.empty() || target.empty()) return false;
    // Without a '?' find gives npos, and substr then keeps the whole target.
    request.path = target.substr(0, target.find('?'));

    std::size_t bodyLength = 0;
    // The first line read here is only the rest of the request line, since >> stopped after the
    // target.
    for (std::string line; std::getline(head, line);) {
        std::string lower = line;
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        // "content-length:" is 15 characters long, so the number is parsed from there; strtoull
        // skips the blank before it and stops at the '\r'.
        if (lower.starts_with("content-length:"))
            bodyLength = std::min<std::size_t>(std::strtoull(line.c_str() + 15, nullptr, 10),
                                               maxBodyBytes);
    }
    // The last read may have brought part of the body along. The 4 is the length of the blank
    // line's "\r\n\r\n", which is not body.
    std::size_t bodyRead = data.size() - headEnd - 4;
    while (bodyRead < bodyLength) {
        ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        // A body that stops early does not fail the request: the head is complete, so it is still
        // answered.
        if (got <= 0) break;
        bodyRead += static_cast<std::size_t>(got);
    }
    return true;
}

// Closes at once with a reset, as a failing peer or network would.
void resetOnClose(int fd) {
    // Lingering switched on with a time of 0 makes close drop unsent data and send a reset instead
    // of the normal end.
    linger immediately{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &immediately, sizeof immediately);
}

void sendResponse(int fd, const Request& request, const Response& response) {
    const bool streamed = response.streamedLength > 0;
    // An empty body cannot be repeated to fill a length, so "x" stands in. When not streamed, an
    // empty unit goes with length 0 and the sending loop below never starts.
    const std::string unit = streamed && response.body.empty() ? std::string("x") : response.body;
    const std::uint64_t length = streamed ? response.streamedLength : unit.size();

    std::ostringstream head;
    head << "HTTP/1.1 " << response.status << ' ' << reason(response.status) << "\r\n"
         << "Content-Type: " << response.contentType << "\r\n"
         << "Content-Length: " << length << "\r\n"
         << "Connection: close\r\n";
    for (const auto& [name, value] : response.headers) head << name << ": " << value << "\r\n";
    head << "\r\n";
    const std::string headText = head.str();
    // HEAD gets the same head as GET, Content-Length included, but no body.
    if (!sendAll(fd, headText.data(), headText.size()) || request.method == "HEAD") return;
    if (response.bodyDelay.count() > 0) {
        // Ends early when the client closes the connection or the server stops.
        pollfd watched{fd, POLLIN, 0};
        ::poll(&watched, 1, static_cast<int>(response.bodyDelay.count()));
    }

    // The head has already announced the full length, so a client told 10 bytes is sent 5 and then
    // sees the reset.
    std::uint64_t remaining = response.cutShort ? length / 2 : length;
    std::string chunk;
    while (remaining > 0) {
        // Chunks are filled with whole units and only the last is trimmed, so the pattern runs on
        // unbroken: "abc" streamed to 10 bytes builds 12 and sends "abcabcabca".
        chunk.clear();
        while (chunk.size() < 64 * 1024 && chunk.size() < remaining) chunk += unit;
        const auto size =
            static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), remaining));
        if (!sendAll(fd, chunk.data(), size)) return;
        remaining -= size;
    }
    if (response.cutShort) resetOnClose(fd);
}

struct Connection {
    std::mutex mutex;  // guards fd, which the serving thread closes when it is done
    int fd;
    std::thread thread;
    // Set as the thread's last step, so that joining a finished connection hardly waits.
    std::atomic<bool> done{false};

    void close() {
        std::lock_guard lock(mutex);
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    // Shuts down without closing: a blocked recv or send returns, and the serving thread still
    // closes the descriptor itself. The lock and the -1 keep this from hitting a number that was
    // closed and given to another socket.
    void interrupt() {
        std::lock_guard lock(mutex);
        if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
    }
};

}  // namespace

struct LoopbackServer::State {
    int listenFd = -1;
    // A pipe that ends the accept loop: [0] is polled there, [1] is written by ~State. -1 marks a
    // descriptor that was not opened and needs no close.
    int wakeFds[2] = {-1, -1};
    int port = 0;
    std::thread acceptThread;
    std::list<Connection> connections;  // touched by the accept thread only, then by ~State

    // Guards routes, counts and folder, which the test's thread may change while connections are
    // being answered.
    mutable std::mutex mutex;
    std::map<std::string, Response> routes;
    std::map<std::string, int> counts;
    std::string folder;

    // Counts before the lookup, so paths that end in a 404 count too. Routes are compared with the
    // path as sent, while files use the decoded one. The answer is returned as a copy, so sending
    // needs no lock and a later route() does not alter it.
    Response answerFor(const std::string& path) {
        std::lock_guard lock(mutex);
        ++counts[path];
        if (auto found = routes.find(path); found != routes.end()) return found->second;
        if (!folder.empty()) return fileResponse(folder, percentDecoded(path));
        return {404, "text/html; charset=utf-8", "<title>Not found</title>Not found", {}, 0, false,
                {}};
    }

    static Response fileResponse(const std::string& root, const std::string& path) {
        Response missing{404, "text/html; charset=utf-8", "Not found", {}, 0, false, {}};
        if (climbsOut(path)) return missing;
        std::string file = root + path;
        struct stat info {};
        // A folder is answered with its index.html, and without one the open below fails and gives
        // the 404. The type is taken from the final name, so "/" is served as HTML.
        if (::stat(file.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) file += "/index.html";
        std::ifstream in(file, std::ios::binary);
        if (!in) return missing;
        Response found;
        found.contentType = contentTypeOf(file);
        found.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return found;
    }

    void serve(int fd) {
        timeval timeout{socketTimeoutSeconds, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        Request request;
        // A request that cannot be read gets no answer and is not counted; the connection is just
        // closed.
        if (readRequest(fd, request)) sendResponse(fd, request, answerFor(request.path));
    }

    void reapFinished() {
        connections.remove_if([](Connection& connection) {
            if (!connection.done) return false;
            // Needed before the element goes: destroying a thread that was not joined ends the
            // process.
            connection.thread.join();
            return true;
        });
    }

    void acceptLoop() {
        for (;;) {
            // Rebuilt each turn so that revents starts at 0: after an interrupted poll neither
            // check below sees an old event.
            pollfd watched[2] = {{listenFd, POLLIN, 0}, {wakeFds[0], POLLIN, 0}};
            if (::poll(watched, 2, -1) < 0 && errno != EINTR) return;
            if (watched[1].revents) return;
            if (!(watched[0].revents & POLLIN)) continue;
            int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            // Runs only when a connection arrives, so finished threads stay in the list until the
            // next one. It comes before the limit check, so that they do not use up places.
            reapFinished();
            if (connections.size() >= maxConnections) {
                ::close(fd);
                continue;
            }
            // The thread keeps a reference to its element. A std::list leaves it valid while
            // others are added or removed, which a vector would not.
            auto& connection = connections.emplace_back();
            connection.fd = fd;
            connection.thread = std::thread([this, &connection] {
                serve(connection.fd);
                connection.close();
                connection.done = true;
            });
        }
    }

    ~State() {
        // Not joinable when the constructor failed before starting the thread; then only
        // descriptors are left to close. Joining first also ensures that the list no longer
        // changes during the loop below.
        if (acceptThread.joinable()) {
            char wake = 1;
            [[maybe_unused]] auto written = ::write(wakeFds[1], &wake, 1);
            acceptThread.join();
        }
        for (auto& connection : connections) {
            connection.interrupt();  // unblocks a transfer still running
            connection.thread.join();
        }
        for (int fd : {listenFd, wakeFds[0], wakeFds[1]}) {
            if (fd >= 0) ::close(fd);
        }
    }
};

// The state is already owned when one of the steps below throws, so ~State closes whatever was
// opened by then.
LoopbackServer::LoopbackServer() : state(std::make_unique<State>()) {
    if (::pipe2(state->wakeFds, O_CLOEXEC) != 0)
        throw std::runtime_error("loopback server: no pipe");
    state->listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (state->listenFd < 0) throw std::runtime_error("loopback server: no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, which getsockname then reads back into address.
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (::bind(state->listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(state->listenFd, 128) != 0 ||
        ::getsockname(state->listenFd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error(std::string("loopback server: ") + std::strerror(errno));
    state->port = ntohs(address.sin_port);
    // Started last, when the socket already listens and the port is stored. A client that connects
    // before the first accept waits in the queue.
    state->acceptThread = std::thread([this] { state->acceptLoop(); });
}

// Defined here because unique_ptr needs the complete State to delete it, and the header only
// declares that type.
LoopbackServer::~LoopbackServer() = default;

void LoopbackServer::route(const std::string& path, Response response) {
    std::lock_guard lock(state->mutex);
    state->routes[path] = std::move(response);
}

void LoopbackServer::redirect(const std::string& from, const std::string& to, int status) {
    route(from, {status, "text/html; charset=utf-8", "", {{"Location", to}}, 0, false, {}});
}

void LoopbackServer::serveFolder(const std::string& folder) {
    std::lock_guard lock(state->mutex);
    state->folder = folder;
}

int LoopbackServer::port() const { return state->port; }

// The path must bring its own leading slash, since nothing is put between it and the port.
std::string LoopbackServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(state->port) + path;
}

int LoopbackServer::requestCount(const std::string& path) const {
    std::lock_guard lock(state->mutex);
    auto found = state->counts.find(path);
    return found == state->counts.end() ? 0 : found->second;
}

}  // namespace test_support
