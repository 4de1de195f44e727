#pragma once
// One interface of the simulated keyboard, opened over its socket. A
// receiver thread sorts what arrives into reports and write
// acknowledgements; Read and Write wait on those, or on the caller's wake
// event.

#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "hid/Hid.h"
#include "win/Sync.h"

namespace hid {

class SocketDevice : public Device {
public:
    // Takes over fd, an opened connection.
    SocketDevice(int fd, std::uint16_t vendorId, std::uint16_t productId);
    ~SocketDevice() override;
    SocketDevice(const SocketDevice&) = delete;
    SocketDevice& operator=(const SocketDevice&) = delete;

    bool GetAttributes(std::uint16_t& vendorId, std::uint16_t& productId) override;
    IoStatus Read(std::uint8_t* report, AutoResetEvent& wake) override;
    IoStatus Write(const std::uint8_t* report, AutoResetEvent& wake, int timeoutMs) override;
    void Close() override;

private:
    using Report = std::array<std::uint8_t, kReportSize>;
    static constexpr std::size_t kMaxQueued = 65536;  // reports nobody reads are dropped past this

    void Receive();

    const int fd_;
    const std::uint16_t vendorId_;
    const std::uint16_t productId_;
    std::mutex mutex_;
    std::deque<Report> reports_;
    std::deque<std::pair<std::uint32_t, std::uint8_t>> acks_;  // sequence, status
    bool lost_ = false;
    bool closed_ = false;
    std::uint32_t sequence_ = 0;
    std::mutex sendMutex_;
    AutoResetEvent reportArrived_;
    AutoResetEvent ackArrived_;
    std::thread receiver_;
};

}  // namespace hid
