/*
 * A fixed-capacity ring queue guarded by one lock. Push copies an element into the write slot and
 * Pop copies one out of the read slot, each wrapping at capacity, while count_ alone tells full
 * from empty.
 */
#include "MyFifoBuff.h"

#include <cstddef>
#include <cstring>

namespace {
std::size_t StorageSize(std::uint32_t capacity, std::uint32_t elementSize) {
    const std::size_t bytes = static_cast<std::size_t>(capacity) * elementSize;
    // Rounds the byte count up to a multiple of four, e.g. 3 elements of 5 bytes give 15, stored
    // as 16.
    return (bytes + 3) & ~static_cast<std::size_t>(3);
}
}  // namespace

// The storage is deliberately left uninitialised: every slot is written before
// it is read.
MyFifoBuff::MyFifoBuff(std::uint32_t capacity, std::uint32_t elementSize)
    : capacity_(capacity),
      elementSize_(elementSize),
      storage_(new std::uint8_t[StorageSize(capacity, elementSize)]) {}

MyFifoBuff::~MyFifoBuff() = default;

std::uint32_t MyFifoBuff::Count() {
    CriticalSectionLock lock(lock_);
    return count_;
}

bool MyFifoBuff::Push(const std::uint8_t* element) {
    CriticalSectionLock lock(lock_);
    if (count_ >= capacity_) {
        return false;
    }
    // The write index wraps just before writing, e.g. at capacity 4, index 4 becomes 0.
    if (writeIndex_ + 1 > capacity_) {
        writeIndex_ = 0;
    }
    std::memcpy(&storage_[static_cast<std::size_t>(writeIndex_) * elementSize_], element,
                elementSize_);
    ++writeIndex_;
    ++count_;
    return true;
}

void MyFifoBuff::Pop(std::uint8_t* out) {
    CriticalSectionLock lock(lock_);
    if (count_ == 0) {
        return;
    }
    std::memcpy(out, &storage_[static_cast<std::size_t>(readIndex_) * elementSize_], elementSize_);
    // The read index wraps right after reading, so it never reaches capacity_.
    if (readIndex_ < capacity_ - 1) {
        ++readIndex_;
    } else {
        readIndex_ = 0;
    }
    --count_;
}
