// Placeholder until the simulated keyboard's socket backend lands: lists nothing.
#include "hid/Backends.h"

namespace hid {
namespace {
class NoDevices : public Backend {
public:
    std::string Prefix() const override { return "kbdsim"; }
    bool Enumerate(std::vector<std::string>&) override { return true; }
    std::shared_ptr<Device> Open(const std::string&) override { return nullptr; }
};
}  // namespace
std::shared_ptr<Backend> MakeSocketBackend(const std::string&) { return std::make_shared<NoDevices>(); }
}  // namespace hid
