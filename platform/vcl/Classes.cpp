/*
 * Implements ASCII case-insensitive comparison, the list operations TStrings builds on its virtual
 * primitives, the vector-backed TStringList, and TComponent's lifetime and name registry. A
 * component with an owner and a non-empty name sits in its owner's multimap under its upper-cased
 * name. SetName and the destructor remove only that component's own entry. The destructor silences
 * the component's Qt object tree before deleting it.
 */
#include "vcl/Classes.h"

#include <QObject>
#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "vcl/ControlHost.h"

namespace {

std::string Upper(const std::string& text) {
    std::string upper = text;
    for (char& c : upper) {
        // Cast to unsigned char, since std::toupper is undefined for negative char values.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

}  // namespace

bool SameText(const std::string& a, const std::string& b) {
    // The size check comes first, so std::equal never reads past the end of b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

int TStrings::Add(const std::string& text) {
    // Appends; with 3 items the new one lands at index 3.
    Insert(Count(), text);
    return Count() - 1;
}

int TStrings::IndexOf(const std::string& text) const {
    const int count = Count();
    // Linear search that returns the first case-insensitive match, or -1.
    for (int i = 0; i < count; ++i) {
        if (SameText(Get(i), text)) {
            return i;
        }
    }
    return -1;
}

void TStrings::Assign(const TStrings& source) {
    Clear();
    for (int i = 0; i < source.Count(); ++i) {
        Add(source.Get(i));
    }
}

void TStrings::CheckIndex(int index, int limit) {
    if (index < 0 || index >= limit) {
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    }
}

std::string TStringList::Get(int index) const {
    CheckIndex(index, Count());
    return items_[static_cast<std::size_t>(index)];
}

void TStringList::Put(int index, const std::string& text) {
    CheckIndex(index, Count());
    items_[static_cast<std::size_t>(index)] = text;
}

void TStringList::Insert(int index, const std::string& text) {
    // The limit is Count()+1, so index Count() is allowed and appends.
    CheckIndex(index, Count() + 1);
    items_.insert(items_.begin() + index, text);
}

void TStringList::Delete(int index) {
    CheckIndex(index, Count());
    items_.erase(items_.begin() + index);
}

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    // The plain Host serves as both the Qt object and the link. It is parented to the owner's
    // object, so it goes when the owner does.
    auto* host = new Host<QObject>(owner != nullptr ? owner->Object() : nullptr);
    AttachObject(host, host);
}

TComponent::TComponent(TComponent* owner, Attached) : owner_(owner) {}

void TComponent::AttachObject(QObject* object, HostLink* link) {
    object_ = object;
    link_ = link;
    link_->component = this;
}

TComponent::~TComponent() {
    Unregister();
    // Owned components that are still named lose their owner pointer, so their own later
    // Unregister skips this gone map.
    ForgetOwnedNames();
    if (object_ != nullptr) {
        // Nothing inside may run a handler while it is being taken apart: a
        // handler could reach into the derived object that is already gone.
        HostLink::SilenceTree(object_);
        // With the link's component cleared, the Host destructor's DestroyComponent will not
        // delete this component a second time.
        link_->component = nullptr;
        delete object_;
    }
}

void TComponent::ForgetOwnedNames() {
    for (auto& entry : named_) {
        entry.second->owner_ = nullptr;
    }
    named_.clear();
}

// Each component removes its own entry only: another one of the same name
// keeps its own.
void TComponent::Unregister() {
    if (owner_ == nullptr || name_.empty()) {
        return;
    }
    auto [first, last] = owner_->named_.equal_range(Upper(name_));
    for (auto it = first; it != last; ++it) {
        if (it->second == this) {
            // Returns at once, since erase invalidates the iterator.
            owner_->named_.erase(it);
            return;
        }
    }
}

void TComponent::SetName(const std::string& name) {
    // The old name's entry goes first, so a rename leaves no stale key.
    Unregister();
    name_ = name;
    if (object_ != nullptr) {
        object_->setObjectName(QString::fromStdString(name));
    }
    if (owner_ != nullptr && !name_.empty()) {
        // Entries of one name keep their order, and FindComponent finds the
        // first: a later component of the same owner never shadows it.
        owner_->named_.emplace(Upper(name_), this);
    }
}

TComponent* TComponent::FindComponent(const std::string& name) const {
    // lower_bound lands on the earliest entry for the key, and it counts only if its key equals
    // the upper-cased name; so "ok" finds a component named "OK".
    auto it = named_.lower_bound(Upper(name));
    return it == named_.end() || it->first != Upper(name) ? nullptr : it->second;
}
