#pragma once
// A first-in first-out queue of a fixed number of fixed-size elements, filled
// by one thread and emptied by another. A full queue drops what is pushed; an
// empty queue leaves the output alone. Nothing waits.

#include <cstdint>
#include <memory>

#include "win/Sync.h"

class MyFifoBuff {
public:
    // Allocates all storage here, once; throws std::bad_alloc when it cannot.
    MyFifoBuff(std::uint32_t capacity, std::uint32_t elementSize);
    ~MyFifoBuff();
    MyFifoBuff(const MyFifoBuff&) = delete;
    MyFifoBuff& operator=(const MyFifoBuff&) = delete;

    std::uint32_t Count();
    // False when the queue was full and the element was dropped.
    bool Push(const std::uint8_t* element);
    void Pop(std::uint8_t* out);

private:
    std::uint32_t capacity_ = 0;
    std::uint32_t elementSize_ = 0;
    std::unique_ptr<std::uint8_t[]> storage_;
    std::uint32_t readIndex_ = 0;
    std::uint32_t writeIndex_ = 0;
    std::uint32_t count_ = 0;
    CriticalSection lock_;
};
