/*
 * Keeps one replaceable capture factory under a mutex and opens loopback streams through it, using
 * the PulseAudio loopback when no factory is set.
 */
#include "audio/Capture.h"

#include <mutex>
#include <utility>

#include "audio/PulseLoopback.h"

namespace audio {
namespace {

std::mutex& FactoryLock() {
    static std::mutex lock;
    return lock;
}
CaptureFactory& Factory() {
    static CaptureFactory factory;
    return factory;
}

}  // namespace

std::shared_ptr<CaptureStream> OpenLoopback() {
    CaptureFactory factory;
    {
        std::lock_guard<std::mutex> lock(FactoryLock());
        factory = Factory();
    }
    // The factory is copied under the lock and called outside it, so a factory may call
    // SetCaptureFactory without deadlock.
    return factory ? factory() : OpenPulseLoopback();
}

CaptureFactory SetCaptureFactory(CaptureFactory factory) {
    std::lock_guard<std::mutex> lock(FactoryLock());
    return std::exchange(Factory(), std::move(factory));
}

}  // namespace audio
