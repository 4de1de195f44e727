#pragma once
// Serves a simulator on a UNIX stream socket for the "kbdsim" HID backend
// (platform/hid/SocketMessages.h has the messages). One thread accepts; each
// connection has a thread of its own, and an opened interface a second one
// that forwards the reports the device sends.

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Simulator.h"
#include "win/Sync.h"

namespace kbdsim {

class SocketServer {
public:
    SocketServer(std::shared_ptr<Simulator> simulator, std::string path);
    ~SocketServer();
    SocketServer(const SocketServer&) = delete;
    SocketServer& operator=(const SocketServer&) = delete;

    // Binds the socket (replacing a stale one at the path) and starts
    // serving. False with a message in `error` when that fails.
    bool Start(std::string& error);
    // Closes every connection and removes the socket.
    void Stop();

private:
    struct Connection {
        int fd;
        std::thread thread;
        std::atomic<bool> done{false};
    };

    void Accept();
    void Serve(Connection& connection);
    void ServeInterface(int fd, const std::string& tail);
    void Reap(bool all);

    std::shared_ptr<Simulator> simulator_;
    std::string path_;
    int listenFd_ = -1;
    AutoResetEvent stop_;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::mutex mutex_;  // guards connections_ and their fds
    std::list<std::unique_ptr<Connection>> connections_;
};

}  // namespace kbdsim
