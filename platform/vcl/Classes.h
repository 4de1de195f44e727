#pragma once
// The base of every form, control and non-visual component, string lists and
// the small value types the controls use. Nothing here needs a window.

#include <functional>
#include <map>
#include <string>
#include <vector>

class QObject;
struct HostLink;

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Binds a member function as an event handler: Button1->OnClick = Bind(this,
// &TMainForm::Button1Click).
template <class T, class... Args>
std::function<void(Args...)> Bind(T* object, void (T::*handler)(Args...)) {
    return [object, handler](Args... args) { (object->*handler)(args...); };
}

struct TPoint {
    int X = 0;
    int Y = 0;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

inline TRect Rect(int left, int top, int right, int bottom) {
    return TRect{left, top, right, bottom};
}

// Case-insensitive comparison for ASCII letters; other bytes compare as they are.
bool SameText(const std::string& a, const std::string& b);

// An ordered list of strings. IndexOf ignores the case of ASCII letters, as
// the framework's lists do by default.
class TStrings {
public:
    virtual ~TStrings() = default;

    virtual int Count() const = 0;
    virtual std::string Get(int index) const = 0;
    virtual void Put(int index, const std::string& text) = 0;
    virtual void Insert(int index, const std::string& text) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;

    std::string operator[](int index) const { return Get(index); }
    std::string Strings(int index) const { return Get(index); }
    int Add(const std::string& text);
    int IndexOf(const std::string& text) const;
    void Assign(const TStrings& source);

    // A list index must lie in 0..limit-1; throws the framework's
    // out-of-bounds error otherwise.
    static void CheckIndex(int index, int limit);
};

class TStringList : public TStrings {
public:
    TStringList() = default;
    TStringList(std::initializer_list<std::string> items) : items_(items) {}

    int Count() const override { return static_cast<int>(items_.size()); }
    std::string Get(int index) const override;
    void Put(int index, const std::string& text) override;
    void Insert(int index, const std::string& text) override;
    void Delete(int index) override;
    void Clear() override { items_.clear(); }

    const std::vector<std::string>& Items() const { return items_; }

private:
    std::vector<std::string> items_;
};

// A component lives as long as the Qt object behind it: a control's widget is
// a child of its parent's widget, a non-visual component's object a child of
// its owner's, so destroying a form destroys everything on it. Deleting a
// component deletes its Qt object and, with it, the components inside.
//
// Components that get a Name are found by it through their owner
// (FindComponent), the way the framework binds texts to controls by name.
class TComponent : public TObject {
public:
    // A non-visual component owned by `owner` (null: owned by nobody).
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    TComponent* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    // Registers the component under `name` with its owner; an empty name
    // removes it. A name that another component of the same owner holds
    // stays with that one: FindComponent goes on finding the first.
    void SetName(const std::string& name);
    TComponent* FindComponent(const std::string& name) const;

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    // The Qt object behind the component: for the layer itself, tests and
    // screenshot tools.
    QObject* Object() const { return object_; }

protected:
    struct Attached {};
    // For components whose Qt object is made by the derived class: call
    // AttachObject from the derived constructor.
    TComponent(TComponent* owner, Attached);
    void AttachObject(QObject* object, HostLink* link);

private:
    friend struct HostLink;
    void ForgetOwnedNames();
    void Unregister();

    TComponent* owner_ = nullptr;
    std::string name_;
    int tag_ = 0;
    QObject* object_ = nullptr;
    HostLink* link_ = nullptr;
    std::multimap<std::string, TComponent*, std::less<>> named_;  // keys upper-cased
};
