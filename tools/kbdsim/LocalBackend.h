#pragma once
// The simulated keyboard as an in-process HID backend: tests install it with
// hid::InstallBackend and reach the keyboard through hid::OpenInterface.

#include <memory>
#include <string>

#include "Simulator.h"
#include "hid/Hid.h"

namespace kbdsim {

constexpr const char* kLocalPrefix = "kbdsim-local";

class LocalBackend : public hid::Backend {
public:
    explicit LocalBackend(std::shared_ptr<Simulator> simulator, std::string prefix = kLocalPrefix)
        : simulator_(std::move(simulator)), prefix_(std::move(prefix)) {}

    std::string Prefix() const override { return prefix_; }
    bool Enumerate(std::vector<std::string>& paths) override;
    std::shared_ptr<hid::Device> Open(const std::string& path) override;

private:
    std::shared_ptr<Simulator> simulator_;
    std::string prefix_;
};

// The path of an interface under the given prefix.
std::string InterfacePath(const std::string& prefix, const InterfaceInfo& info);

}  // namespace kbdsim
