/*
 * Frames messages on a stream socket: a four-byte little-endian length counting the type byte and
 * the body, then the type, then the body. SendMessage builds a whole frame in one buffer and sends
 * until all of it is out. ReceiveMessage reads the length, the type and the body through
 * ReadExactly under one shared deadline. ConnectTo, the string list coding and the little-endian
 * helpers serve the kbdsim backend and device.
 */
#include "hid/SocketMessages.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "win/Sync.h"

namespace hid::sock {
namespace {

// Reads exactly size bytes before the deadline.
Received ReadExactly(int fd, std::uint8_t* data, std::size_t size, const Deadline& deadline,
                     bool started) {
    // started says whether earlier parts of the same message were already read, which decides how
    // an end of stream is reported.
    std::size_t got = 0;
    while (got < size) {
        const int left = deadline.PollMs();
        if (left == 0) {
            return Received::TimedOut;
        }
        // A negative PollMs means no limit: poll is skipped and recv blocks.
        if (left > 0) {
            pollfd p{fd, POLLIN, 0};
            const int r = poll(&p, 1, left);
            if (r < 0 && errno != EINTR) {
                return Received::Failed;
            }
            if (r <= 0) {
                // A poll timeout or an EINTR goes back to check the deadline again.
                continue;
            }
        }
        const ssize_t n = recv(fd, data + got, size - got, 0);
        if (n == 0) {
            // An end in the middle of a message is a broken connection.
            return started || got > 0 ? Received::Failed : Received::Closed;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Received::Failed;
        }
        got += static_cast<std::size_t>(n);
    }
    return Received::Ok;
}

}  // namespace

void PutU32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

std::uint32_t GetU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool SendMessage(int fd, Type type, const std::uint8_t* body, std::size_t size) {
    if (size > kMaxBody) {
        return false;  // the other end would drop the connection for it
    }
    std::vector<std::uint8_t> buffer(5 + size);
    // The length counts the type byte too: a 4-byte body is framed with length 5.
    PutU32(buffer.data(), static_cast<std::uint32_t>(1 + size));
    buffer[4] = static_cast<std::uint8_t>(type);
    if (size > 0) {
        std::memcpy(buffer.data() + 5, body, size);
    }
    std::size_t sent = 0;
    while (sent < buffer.size()) {
        // MSG_NOSIGNAL turns a send to a closed peer into an EPIPE error instead of a SIGPIPE.
        const ssize_t n = send(fd, buffer.data() + sent, buffer.size() - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

Received ReceiveMessage(int fd, Message& message, int timeoutMs) {
    const Deadline deadline(timeoutMs);
    std::uint8_t head[5];
    Received r = ReadExactly(fd, head, 4, deadline, false);
    if (r != Received::Ok) {
        return r;
    }
    const std::uint32_t length = GetU32(head);
    // A zero length lacks even the type byte; since length is at least 1 past that check, length -
    // 1 cannot wrap.
    if (length == 0 || length - 1 > kMaxBody) {
        return Received::Failed;
    }
    r = ReadExactly(fd, head + 4, 1, deadline, true);
    if (r != Received::Ok) {
        return r == Received::TimedOut ? Received::Failed : r;
    }
    message.type = static_cast<Type>(head[4]);
    message.body.resize(length - 1);
    r = ReadExactly(fd, message.body.data(), message.body.size(), deadline, true);
    // A message cut off by the time limit leaves the stream out of step.
    return r == Received::TimedOut ? Received::Failed : r;
}

int ConnectTo(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path also needs room for the terminating NUL, which the copy below includes.
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // errno is kept across close because callers check it, as the backend does for ENOENT and
        // ECONNREFUSED.
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

std::vector<std::uint8_t> EncodeStrings(const std::vector<std::string>& strings) {
    std::vector<std::uint8_t> body;
    for (const std::string& s : strings) {
        // A length must fit 16 bits, so longer strings are cut to 65535 bytes; "ab" is encoded as
        // 02 00 followed by its two bytes.
        const std::size_t n = s.size() < 0xFFFF ? s.size() : 0xFFFF;
        body.push_back(static_cast<std::uint8_t>(n));
        body.push_back(static_cast<std::uint8_t>(n >> 8));
        body.insert(body.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    }
    return body;
}

bool DecodeStrings(const std::vector<std::uint8_t>& body, std::vector<std::string>& strings) {
    std::size_t at = 0;
    while (at < body.size()) {
        // A lone trailing byte or a string running past the end fails, leaving the strings decoded
        // before it appended; an empty body succeeds with none.
        if (body.size() - at < 2) {
            return false;
        }
        const std::size_t n = body[at] | (body[at + 1] << 8);
        at += 2;
        if (body.size() - at < n) {
            return false;
        }
        strings.emplace_back(body.begin() + static_cast<std::ptrdiff_t>(at),
                             body.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    }
    return true;
}

}  // namespace hid::sock
