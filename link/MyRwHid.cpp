// Placeholder so the programs link while the real link is built: nothing is
// ever found or sent.
#include "MyRwHid.h"

const LinkProfile KeyvaneLink{true, -1, 500, -1, true, true, true};
const LinkProfile GlowvaneLink{false, 300, 30, 30, false, false, false};

struct MyRwHid::Impl {};

MyRwHid::MyRwHid(WindowHandle, const LinkProfile&) : impl_(std::make_unique<Impl>()) {}
MyRwHid::~MyRwHid() = default;
bool MyRwHid::OpenDevice() { return false; }
void MyRwHid::StartReader() {}
void MyRwHid::StartWriter() {}
void MyRwHid::QueueReport(std::uint8_t, const std::uint8_t*) {}
bool MyRwHid::ReadReport(std::uint8_t*, std::uint8_t*) { return false; }
std::uint8_t MyRwHid::IsSending() { return 0; }
void MyRwHid::StopReader() {}
void MyRwHid::StopWriter() {}
LinkState MyRwHid::GetLinkState() { return LINK_NONE; }
void MyRwHid::ClearDevice() {}
std::uint32_t MyRwHid::SendQueueCount() { return 0; }
