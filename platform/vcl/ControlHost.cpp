/*
 * Marks links dead so no handler runs during teardown, and lets a dying Qt object delete its
 * component.
 */
#include "vcl/ControlHost.h"

#include "vcl/Classes.h"

void HostLink::SilenceTree(QObject* root) {
    if (auto* link = dynamic_cast<HostLink*>(root)) {
        link->live = false;
    }
    for (QObject* child : root->findChildren<QObject*>()) {
        if (auto* link = dynamic_cast<HostLink*>(child)) {
            link->live = false;
        }
    }
}

void HostLink::DestroyComponent() {
    live = false;
    if (component == nullptr) {
        return;
    }
    // Detaching first keeps the component's destructor from deleting this Qt object again.
    TComponent* owned = component;
    component = nullptr;
    owned->object_ = nullptr;
    owned->link_ = nullptr;
    delete owned;
}
