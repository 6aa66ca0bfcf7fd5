// Serves a folder on 127.0.0.1 for scripts and benchmarks: prints the port on the first
// line of its output, then serves until it is stopped by a signal.
#include "tests/support/loopback_server.h"

#include <csignal>
#include <cstring>
#include <iostream>

int main(int argc, char* argv[]) {
    std::string root = ".";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--root") == 0 && i + 1 < argc) {
            root = argv[++i];
        } else {
            std::cerr << "usage: loopback_server [--root DIR]\n";
            return 2;
        }
    }
    // Blocked before the server's threads start, so that only sigwait below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stopSignals, signal);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    try {
        test_support::LoopbackServer server;
        server.serveFolder(root);
        std::cout << server.port() << std::endl;
        int received = 0;
        sigwait(&stopSignals, &received);
    } catch (const std::exception& failure) {
        std::cerr << "loopback_server: " << failure.what() << '\n';
        return 1;
    }
    return 0;
}
