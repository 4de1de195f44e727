#pragma once
// Inside the form layer only: the Qt objects behind components. Each Qt
// object carries a HostLink back to its component; whichever of the two is
// destroyed first takes the other with it.

#include <QObject>
#include <exception>
#include <utility>

class TComponent;

struct HostLink {
    virtual ~HostLink() = default;

    TComponent* component = nullptr;
    // False once the component is being destroyed: events then reach no
    // handler.
    bool live = true;

    bool Live() const { return live && component != nullptr; }

    // Turns off the handlers of `root` and of every Qt object inside it.
    static void SilenceTree(QObject* root);

protected:
    // Called by the Qt object's destructor: destroys the component, unless it
    // is the component that destroys the Qt object.
    void DestroyComponent();
};

template <class Base>
class Host : public Base, public HostLink {
public:
    template <class... Args>
    explicit Host(Args&&... args) : Base(std::forward<Args>(args)...) {}
    ~Host() override { DestroyComponent(); }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;
};

// Runs an event handler the way the framework does: an exception that
// escapes it is shown in the exception box instead of unwinding through Qt.
void ShowHandlerException(const std::exception* error);

template <class F>
void RunHandler(F&& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowHandlerException(&error);
    } catch (...) {
        ShowHandlerException(nullptr);
    }
}
