#include "LocalBackend.h"

namespace kbdsim {

std::string InterfacePath(const std::string& prefix, const InterfaceInfo& info) {
    return hid::MakeInterfacePath(prefix, info.vendorId, info.productId, info.interfaceNumber,
                                  info.node);
}

bool LocalBackend::Enumerate(std::vector<std::string>& paths) {
    for (const InterfaceInfo& info : simulator_->Interfaces()) {
        paths.push_back(InterfacePath(prefix_, info));
    }
    return true;
}

std::shared_ptr<hid::Device> LocalBackend::Open(const std::string& path) {
    // The whole path must name an interface present now: a path listed before
    // the keyboard re-enumerated no longer opens.
    for (const InterfaceInfo& info : simulator_->Interfaces()) {
        if (InterfacePath(prefix_, info) == path) {
            return simulator_->Open(info.node);
        }
    }
    return nullptr;
}

}  // namespace kbdsim
