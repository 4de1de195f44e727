#pragma once
// The production backends that InstallDefaultBackends() puts in place.

#include <memory>
#include <string>

#include "hid/Hid.h"

namespace hid {

// The kernel's hidraw nodes. Prefix "hidraw".
std::shared_ptr<Backend> MakeHidrawBackend();

// The simulated keyboard (tools/kbdsim) serving the UNIX socket at
// socketPath. Prefix "kbdsim".
std::shared_ptr<Backend> MakeSocketBackend(const std::string& socketPath);

}  // namespace hid
