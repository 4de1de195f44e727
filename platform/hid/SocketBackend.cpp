// The simulated keyboard (tools/kbdsim) reached over its UNIX socket; see
// SocketMessages.h for what travels on it.
#include <unistd.h>

#include <cerrno>

#include "hid/Backends.h"
#include "hid/SocketDevice.h"
#include "hid/SocketMessages.h"

namespace hid {
namespace {

// Every path this backend lists starts with it and a '#', and Open turns away any path that does
// not.
constexpr const char* kPrefix = "kbdsim";
// The simulator answers at once; a silent one is stuck, and the program's
// poll must not hang on it.
constexpr int kAnswerTimeoutMs = 2000;

// Each Enumerate and each Open uses a fresh connection to the socket: an enumerating one is closed
// after its List, an opened one is handed to the SocketDevice.
class SocketBackend : public Backend {
public:
    explicit SocketBackend(std::string socketPath) : socketPath_(std::move(socketPath)) {}

    std::string Prefix() const override { return kPrefix; }

    bool Enumerate(std::vector<std::string>& paths) override {
        const int fd = sock::ConnectTo(socketPath_);
        if (fd < 0) {
            // No simulator running is no keyboard plugged in, not a failure.
            return errno == ENOENT || errno == ECONNREFUSED;
        }
        sock::Message reply;
        std::vector<std::string> tails;
        // The chain stops at the first step that fails, so a send error, a timeout, another reply
        // type or a malformed list all make Enumerate fail; the descriptor is closed either way.
        const bool ok = sock::SendMessage(fd, sock::Type::Enumerate, nullptr, 0) &&
                        sock::ReceiveMessage(fd, reply, kAnswerTimeoutMs) == sock::Received::Ok &&
                        reply.type == sock::Type::List && sock::DecodeStrings(reply.body, tails);
        close(fd);
        if (!ok) {
            return false;
        }
        for (const std::string& tail : tails) {
            // A tail "vid_0483&pid_8601#node" is listed as "kbdsim#vid_0483&pid_8601#node".
            paths.push_back(std::string(kPrefix) + "#" + tail);
        }
        return true;
    }

    std::shared_ptr<Device> Open(const std::string& path) override {
        const std::string head = std::string(kPrefix) + "#";
        if (path.compare(0, head.size(), head) != 0) {
            return nullptr;
        }
        const std::string tail = path.substr(head.size());
        const int fd = sock::ConnectTo(socketPath_);
        if (fd < 0) {
            return nullptr;
        }
        sock::Message reply;
        // Refused, or an Opened body that is not exactly four bytes, closes the connection and
        // gives no device.
        const bool opened =
            sock::SendMessage(fd, sock::Type::Open,
                              reinterpret_cast<const std::uint8_t*>(tail.data()), tail.size()) &&
            sock::ReceiveMessage(fd, reply, kAnswerTimeoutMs) == sock::Received::Ok &&
            reply.type == sock::Type::Opened && reply.body.size() == 4;
        if (!opened) {
            close(fd);
            return nullptr;
        }
        // The ids travel little-endian: body bytes 83 04 make vendor id 0x0483.
        const auto vendorId = static_cast<std::uint16_t>(reply.body[0] | (reply.body[1] << 8));
        const auto productId = static_cast<std::uint16_t>(reply.body[2] | (reply.body[3] << 8));
        // The device takes over fd and is what closes it from here on.
        return std::make_shared<SocketDevice>(fd, vendorId, productId);
    }

private:
    std::string socketPath_;
};

}  // namespace

std::shared_ptr<Backend> MakeSocketBackend(const std::string& socketPath) {
    return std::make_shared<SocketBackend>(socketPath);
}

}  // namespace hid
