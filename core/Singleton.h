#pragma once
#include <type_traits>
#include <utility>

namespace xui {

// The holder behind every accessor of the form GetX(destroy, peek):
// peek returns the object or null and creates nothing; destroy (without peek) runs the
// clean-up, releases the object and returns null; neither creates the object when absent.
//
// The lifetime rule of every process-wide object of the plug-in: the object is made on first
// use, while the plug-in runs (so the settings state and the kept host record it reads exist
// already), and only the teardown request ends it. The holder itself is never destroyed: it has
// no destructor, so a namespace-scope holder is constant-initialised before any code runs and
// nothing of it runs when the process exits. A host that ends the process without the teardown
// request thereby abandons the object as it stands: its destructor, which would write settings,
// clear the host's screen or release Qt resources, never runs after the host, its Qt
// application or the plug-in's other process-wide state are gone. The abandoned object stays
// reachable through the holder, so leak checkers do not report it.
template <class T>
class SingletonHolder {
public:
    using Cleanup = void (*)(T& object);

    constexpr SingletonHolder() = default;
    SingletonHolder(const SingletonHolder&) = delete;
    SingletonHolder& operator=(const SingletonHolder&) = delete;

    T* Access(bool destroy, bool peek, Cleanup cleanup = nullptr) {
        if (peek)
            return object_;
        if (destroy) {
            if (object_ != nullptr && cleanup != nullptr)
                cleanup(*object_);
            // Released before it is destroyed, so the destructor's own calls of the accessor see
            // null (and a clean-up that already destroyed it leaves nothing to destroy).
            delete std::exchange(object_, nullptr);
            return nullptr;
        }
        if (object_ == nullptr)
            object_ = new T();
        return object_;
    }

private:
    // Owned. A plain pointer on purpose: it keeps the holder without a destructor.
    T* object_ = nullptr;
};

// Holders are namespace-scope objects; one with a destructor would run it at exit.
static_assert(std::is_trivially_destructible_v<SingletonHolder<int>>);

}  // namespace xui
