/*
 * Serves a simulator over a UNIX stream socket. Start binds and listens, then starts an acceptor
 * thread that gives each accepted connection its own thread running Serve. Serve reads one first
 * message: an Enumerate is answered with the list of interface tails, and an Open is passed to
 * ServeInterface, which relays reports in both directions until either side ends. A finished
 * connection marks itself done and is joined by Reap, which runs on each accept and, for every
 * connection, from Stop. connections_ and each connection's fd are shared between threads under
 * mutex_.
 */
#include "SocketServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "LocalBackend.h"
#include "hid/SocketMessages.h"

namespace kbdsim {
namespace {

namespace sock = hid::sock;

// A client that connects and then says nothing is let go after this long.
constexpr int kFirstMessageTimeoutMs = 5000;

// Gives the interface's path built with an empty prefix, minus its first character. Enumerate and
// Open both compare against this string, so a client names an interface exactly as it was listed.
std::string Tail(const InterfaceInfo& info) {
    return InterfacePath("", info).substr(1);  // drop the '#' after the empty prefix
}

}  // namespace

SocketServer::SocketServer(std::shared_ptr<Simulator> simulator, std::string path)
    : simulator_(std::move(simulator)), path_(std::move(path)) {}

SocketServer::~SocketServer() {
    Stop();
}

bool SocketServer::Start(std::string& error) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The test is >= so that the copy below still has room for the terminating NUL; with a
    // 108-byte sun_path, paths of up to 107 characters fit.
    if (path_.size() >= sizeof address.sun_path) {
        error = "socket path too long: " + path_;
        return false;
    }
    std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
    listenFd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    // A socket left behind by a simulator that was killed is replaced; any
    // other file at the path is not.
    struct stat st {};
    if (lstat(path_.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) {
        unlink(path_.c_str());
    }
    if (bind(listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listenFd_, 16) != 0) {
        error = path_ + ": " + std::strerror(errno);
        close(listenFd_);
        listenFd_ = -1;
        return false;
    }
    // The acceptor starts only after bind and listen have both succeeded, so it always polls a
    // listening descriptor.
    acceptor_ = std::thread([this] { Accept(); });
    return true;
}

void SocketServer::Stop() {
    // Returns if Start never got a listening socket, or if a stop is already under way; the
    // exchange makes a second call, such as the destructor's after an explicit Stop, do nothing.
    if (listenFd_ < 0 || stopping_.exchange(true)) {
        return;
    }
    stop_.Set();
    // The acceptor is joined before connections are shut down, so no connection can be added
    // behind the loop below.
    acceptor_.join();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& c : connections_) {
            if (c->fd >= 0) {
                // Uses shutdown rather than close so that a Serve thread blocked in a receive
                // wakes up while still owning its descriptor. Serve clears fd under the same mutex
                // before closing it, so a descriptor that is already closed, or whose number has
                // been reused, is never touched here.
                shutdown(c->fd, SHUT_RDWR);
            }
        }
    }
    Reap(true);
    close(listenFd_);
    unlink(path_.c_str());
}

void SocketServer::Accept() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {stop_.Fd(), POLLIN, 0}};
        // An EINTR falls through to the checks below; any other poll failure ends the acceptor.
        if (poll(fds, 2, -1) < 0 && errno != EINTR) {
            return;
        }
        if (stopping_) {
            return;
        }
        // A wake without a pending connection, as after EINTR, goes back to polling.
        if ((fds[0].revents & POLLIN) == 0) {
            continue;
        }
        const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        // Connections that finish between accepts are joined here, or by Stop if no further client
        // arrives.
        Reap(false);
        std::lock_guard<std::mutex> lock(mutex_);
        auto connection = std::make_unique<Connection>();
        connection->fd = fd;
        // The reference stays valid after the move, because only the owning pointer moves into the
        // list. The thread starts while the lock is held, so Serve's final lock waits until the
        // list insert is complete.
        Connection& c = *connection;
        connections_.push_back(std::move(connection));
        c.thread = std::thread([this, &c] { Serve(c); });
    }
}

void SocketServer::Reap(bool all) {
    std::list<std::unique_ptr<Connection>> finished;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = connections_.begin(); it != connections_.end();) {
            if (all || (*it)->done) {
                finished.push_back(std::move(*it));
                it = connections_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& c : finished) {
        if (c->thread.joinable()) {
            c->thread.join();
        }
    }
}

void SocketServer::Serve(Connection& connection) {
    const int fd = connection.fd;
    sock::Message request;
    // Only one request is read per connection. A timeout, a failed receive or an unknown type
    // simply closes the connection.
    if (sock::ReceiveMessage(fd, request, kFirstMessageTimeoutMs) == sock::Received::Ok) {
        if (request.type == sock::Type::Enumerate) {
            std::vector<std::string> tails;
            for (const InterfaceInfo& info : simulator_->Interfaces()) {
                tails.push_back(Tail(info));
            }
            const auto body = sock::EncodeStrings(tails);
            sock::SendMessage(fd, sock::Type::List, body.data(), body.size());
        } else if (request.type == sock::Type::Open) {
            ServeInterface(fd, std::string(request.body.begin(), request.body.end()));
        }
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // fd is cleared under the lock before close; Stop reads it under the same lock.
        connection.fd = -1;
    }
    close(fd);
    // done is set as the last step, so Reap's join returns promptly.
    connection.done = true;
}

void SocketServer::ServeInterface(int fd, const std::string& tail) {
    std::shared_ptr<hid::Device> device;
    std::uint16_t productId = 0;
    for (const InterfaceInfo& info : simulator_->Interfaces()) {
        if (Tail(info) == tail) {
            device = simulator_->Open(info.node);
            productId = info.productId;
        }
    }
    // If no tail matches, or Open gives no device, the client gets Refused.
    if (!device) {
        sock::SendMessage(fd, sock::Type::Refused, nullptr, 0);
        return;
    }
    // Sent little-endian: a productId of 0x1234 goes out as 0x34 then 0x12, after the vendor id's
    // two bytes.
    const std::uint8_t ids[4] = {
        static_cast<std::uint8_t>(kVendorId), static_cast<std::uint8_t>(kVendorId >> 8),
        static_cast<std::uint8_t>(productId), static_cast<std::uint8_t>(productId >> 8)};
    // Serialises the pump's Report messages and this loop's Written messages so they never
    // interleave on the socket.
    std::mutex sendMutex;
    if (!sock::SendMessage(fd, sock::Type::Opened, ids, sizeof ids)) {
        device->Close();
        return;
    }
    // Forward every report the device sends. When the interface goes away,
    // stop taking requests: the loop below answers the write in progress
    // (the one that switched the keyboard to its boot loader, say), then
    // ends the connection, so the client sees that write complete and then
    // its device fail.
    std::thread pump([&] {
        // Nothing signals this event, so Read returns only with a report or with a status that
        // ends the loop.
        AutoResetEvent never;
        std::uint8_t report[sock::kReportBytes];
        while (device->Read(report, never) == hid::IoStatus::Completed) {
            std::lock_guard<std::mutex> lock(sendMutex);
            if (!sock::SendMessage(fd, sock::Type::Report, report, sizeof report)) {
                break;
            }
        }
        // Shutting down the read side makes the receive in the loop below fail, ending it after
        // the write in progress.
        shutdown(fd, SHUT_RD);
    });
    AutoResetEvent wake;
    sock::Message m;
    while (sock::ReceiveMessage(fd, m, -1) == sock::Received::Ok) {
        // A Write carries a 4-byte tag followed by one report; any other message or size is
        // ignored.
        if (m.type != sock::Type::Write || m.body.size() != 4 + sock::kReportBytes) {
            continue;
        }
        const hid::IoStatus status = device->Write(m.body.data() + 4, wake, -1);
        std::uint8_t ack[5];
        // Echoes the tag so the client can match the ack; the status byte is 0 for Completed and 1
        // otherwise.
        std::copy_n(m.body.data(), 4, ack);
        ack[4] = status == hid::IoStatus::Completed ? 0 : 1;
        std::lock_guard<std::mutex> lock(sendMutex);
        if (!sock::SendMessage(fd, sock::Type::Written, ack, sizeof ack)) {
            break;
        }
    }
    // The device is closed before the join, since the pump leaves its loop only when Read stops
    // returning Completed or a send fails.
    device->Close();
    pump.join();
}

}  // namespace kbdsim
