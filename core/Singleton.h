#pragma once
#include <memory>

namespace xui {

// The holder behind every accessor of the form GetX(destroy, peek):
// peek returns the object or null and creates nothing; destroy (without peek) runs the
// clean-up, releases the object and returns null; neither creates the object when absent.
template <class T>
class SingletonHolder {
public:
    using Cleanup = void (*)(T& object);

    T* Access(bool destroy, bool peek, Cleanup cleanup = nullptr) {
        if (peek) return object_.get();
        if (destroy) {
            if (object_ && cleanup != nullptr) cleanup(*object_);
            // Release before destroying, so the destructor's own calls of the accessor see null.
            std::unique_ptr<T> dying = std::move(object_);
            dying.reset();
            return nullptr;
        }
        if (!object_) object_ = std::make_unique<T>();
        return object_.get();
    }

private:
    std::unique_ptr<T> object_;
};

}  // namespace xui
