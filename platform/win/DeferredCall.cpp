#include "win/DeferredCall.h"

#include <QCoreApplication>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Due calls in request order. Touched on the GUI thread only.
struct DueList {
    std::vector<DeferredCall*> calls;
    std::uint64_t requests = 0;
    bool turnAsked = false;  // a run is queued for the event loop's next turn
};

DueList& DueCalls() {
    static DueList* list = new DueList;  // never destroyed: calls may outlive statics
    return *list;
}

// For work requested outside a pass: the event loop runs it on its next turn.
void AskForTurn() {
    DueList& due = DueCalls();
    QCoreApplication* app = QCoreApplication::instance();
    if (due.turnAsked || app == nullptr) {
        return;
    }
    due.turnAsked = true;
    QMetaObject::invokeMethod(
        app,
        [] {
            DueCalls().turnAsked = false;
            RunDeferredCalls();
        },
        Qt::QueuedConnection);
}

}  // namespace

DeferredCall::DeferredCall(std::function<void()> work) : work_(std::move(work)) {}

DeferredCall::~DeferredCall() {
    if (due_) {
        std::erase(DueCalls().calls, this);
    }
}

void DeferredCall::Request() {
    if (due_) {
        return;
    }
    DueList& due = DueCalls();
    due_ = true;
    serial_ = due.requests++;
    due.calls.push_back(this);
    AskForTurn();
}

void RunDeferredCalls() {
    DueList& due = DueCalls();
    const std::uint64_t limit = due.requests;
    // One at a time from the front: a work may destroy other calls, request
    // more or pump a nested pass, which runs the rest.
    while (!due.calls.empty() && due.calls.front()->serial_ < limit) {
        DeferredCall* call = due.calls.front();
        due.calls.erase(due.calls.begin());
        call->due_ = false;
        call->work_();  // may destroy the call itself
    }
}
