#pragma once
// Wraps a HID backend and records the frame of every report written through
// it, in order, with the time its write began; optional hooks see each frame
// before it goes out (to arm a fault on the simulated keyboard at the right
// moment) and each frame read.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "hid/Hid.h"

using SentFrame = std::array<std::uint8_t, 64>;

// A report's command byte, and when its write began.
struct SentCode {
    int Code;
    std::chrono::steady_clock::time_point At;
};

class RecordingBackend : public hid::Backend {
public:
    explicit RecordingBackend(std::shared_ptr<hid::Backend> inner) : inner_(std::move(inner)) {}

    std::string Prefix() const override { return inner_->Prefix(); }
    bool Enumerate(std::vector<std::string>& paths) override { return inner_->Enumerate(paths); }
    std::shared_ptr<hid::Device> Open(const std::string& path) override {
        std::shared_ptr<hid::Device> device = inner_->Open(path);
        if (!device) {
            return nullptr;
        }
        return std::make_shared<RecordingDevice>(std::move(device), *this);
    }

    std::vector<SentFrame> Sent() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<SentFrame> frames;
        for (const Record& record : sent_) {
            frames.push_back(record.Frame);
        }
        return frames;
    }
    std::vector<SentCode> SentCodesAt() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<SentCode> codes;
        for (const Record& record : sent_) {
            codes.push_back({record.Frame[0], record.At});
        }
        return codes;
    }
    // The command bytes of everything sent.
    std::vector<int> SentCodes() {
        std::vector<int> codes;
        for (const SentFrame& frame : Sent()) {
            codes.push_back(frame[0]);
        }
        return codes;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        sent_.clear();
    }
    // Runs on the writer thread before the frame reaches the device.
    void SetBeforeWrite(std::function<void(const SentFrame&)> hook) {
        std::lock_guard<std::mutex> lock(mutex_);
        hook_ = std::move(hook);
    }

    // Runs on the reader thread with each frame read.
    void SetAfterRead(std::function<void(const SentFrame&)> hook) {
        std::lock_guard<std::mutex> lock(mutex_);
        readHook_ = std::move(hook);
    }

private:
    class RecordingDevice : public hid::Device {
    public:
        RecordingDevice(std::shared_ptr<hid::Device> inner, RecordingBackend& owner)
            : inner_(std::move(inner)), owner_(owner) {}
        bool GetAttributes(std::uint16_t& vendorId, std::uint16_t& productId) override {
            return inner_->GetAttributes(vendorId, productId);
        }
        hid::IoStatus Read(std::uint8_t* report, AutoResetEvent& wake) override {
            const hid::IoStatus status = inner_->Read(report, wake);
            std::function<void(const SentFrame&)> hook;
            {
                std::lock_guard<std::mutex> lock(owner_.mutex_);
                hook = owner_.readHook_;
            }
            if (hook && status == hid::IoStatus::Completed) {
                SentFrame frame;
                std::copy(report + 1, report + 65, frame.begin());
                hook(frame);
            }
            return status;
        }
        hid::IoStatus Write(const std::uint8_t* report, AutoResetEvent& wake,
                            int timeoutMs) override {
            SentFrame frame;
            std::copy(report + 1, report + 65, frame.begin());
            std::function<void(const SentFrame&)> hook;
            {
                std::lock_guard<std::mutex> lock(owner_.mutex_);
                hook = owner_.hook_;
            }
            if (hook) {
                hook(frame);
            }
            // Recorded before it goes out: the device's reply can be handled
            // before this thread returns from the write. One writer thread
            // at a time, so a frame that did not go out is the last one.
            {
                std::lock_guard<std::mutex> lock(owner_.mutex_);
                owner_.sent_.push_back({frame, std::chrono::steady_clock::now()});
            }
            const hid::IoStatus status = inner_->Write(report, wake, timeoutMs);
            if (status != hid::IoStatus::Completed) {
                std::lock_guard<std::mutex> lock(owner_.mutex_);
                if (!owner_.sent_.empty() && owner_.sent_.back().Frame == frame) {
                    owner_.sent_.pop_back();
                }
            }
            return status;
        }
        void Close() override { inner_->Close(); }

    private:
        std::shared_ptr<hid::Device> inner_;
        RecordingBackend& owner_;
    };

    std::shared_ptr<hid::Backend> inner_;
    struct Record {
        SentFrame Frame;
        std::chrono::steady_clock::time_point At;
    };
    std::mutex mutex_;
    std::vector<Record> sent_;
    std::function<void(const SentFrame&)> hook_;
    std::function<void(const SentFrame&)> readHook_;
};
