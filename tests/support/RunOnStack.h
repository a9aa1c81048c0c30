#pragma once
#include <pthread.h>

#include <cstddef>
#include <functional>

namespace xui::testing {

// Runs `body` on a thread of its own whose stack is `bytes` long and waits for it to end; false
// when that thread could not be made (`body` did not run). Only one thread runs at a time, so
// code that expects a single thread is safe in `body`.
inline bool RunOnStack(size_t bytes, const std::function<void()>& body) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    const bool sized = pthread_attr_setstacksize(&attributes, bytes) == 0;
    pthread_t thread;
    const auto run = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    const bool started = sized && pthread_create(&thread, &attributes, run,
                                                 const_cast<std::function<void()>*>(&body)) == 0;
    pthread_attr_destroy(&attributes);
    return started && pthread_join(thread, nullptr) == 0;
}

}  // namespace xui::testing
