#pragma once
// The messages between the "kbdsim" backend and a simulated keyboard serving
// a UNIX stream socket. Each message is
//     uint32 little-endian length of what follows, uint8 type, body
// A connection first sends Enumerate (answered by List, then closed) or Open
// (answered by Opened or Refused). An opened connection then carries Write
// requests one way and Written acknowledgements and Report messages the
// other, until either side closes it; the server closes it when the
// interface goes away.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hid::sock {

enum class Type : std::uint8_t {
    Enumerate = 1,  // no body
    List = 2,       // the interfaces present: each a uint16 length and the path after the prefix
    Open = 3,       // the path after the prefix, "vid_XXXX&pid_XXXX[&mi_NN]#node"
    Opened = 4,     // uint16 vendor id, uint16 product id
    Refused = 5,    // no body
    Write = 6,      // uint32 sequence number, 65-byte report
    Written = 7,    // uint32 sequence number, uint8 status (0 written, 1 failed)
    Report = 8,     // 65-byte report
};

constexpr std::uint32_t kMaxBody = 1 << 20;
constexpr std::size_t kReportBytes = 65;

struct Message {
    Type type{};
    std::vector<std::uint8_t> body;
};

enum class Received { Ok, Closed, Failed, TimedOut };

// Sends one whole message; false when the connection is gone.
bool SendMessage(int fd, Type type, const std::uint8_t* body, std::size_t size);
// Receives one whole message, waiting at most timeoutMs (negative: no limit).
// A message longer than kMaxBody fails the connection.
Received ReceiveMessage(int fd, Message& message, int timeoutMs);

// Connects to the socket at path; -1 with errno set when that fails.
int ConnectTo(const std::string& path);

std::vector<std::uint8_t> EncodeStrings(const std::vector<std::string>& strings);
bool DecodeStrings(const std::vector<std::uint8_t>& body, std::vector<std::string>& strings);

void PutU32(std::uint8_t* p, std::uint32_t v);
std::uint32_t GetU32(const std::uint8_t* p);

}  // namespace hid::sock
