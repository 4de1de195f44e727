// The kernel's hidraw nodes.
#include "hid/Backends.h"
#include "hid/HidrawDevice.h"
#include "hid/HidrawEnumerate.h"

namespace hid {
namespace {

class HidrawBackend : public Backend {
public:
    std::string Prefix() const override { return "hidraw"; }

    bool Enumerate(std::vector<std::string>& paths) override {
        return ListHidrawInterfaces("/sys", "/dev", paths);
    }

    std::shared_ptr<Device> Open(const std::string& path) override {
        // Only nodes this backend listed: the node follows the last '#'.
        const std::size_t hash = path.rfind('#');
        // A path with no '#' cannot carry a node, so it is refused.
        if (hash == std::string::npos) {
            return nullptr;
        }
        const std::string node = path.substr(hash + 1);
        // Example: "hidraw#vid_0483&pid_8601#/dev/hidraw3" gives node "/dev/hidraw3". Searching
        // for '/' from index 5, just past "/dev/", refuses any node in a subdirectory or with a
        // further path step.
        if (node.rfind("/dev/hidraw", 0) != 0 || node.find('/', 5) != std::string::npos) {
            return nullptr;
        }
        return OpenHidrawNode(node);
    }
};

}  // namespace

std::shared_ptr<Backend> MakeHidrawBackend() {
    return std::make_shared<HidrawBackend>();
}

}  // namespace hid
