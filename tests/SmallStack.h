#pragma once

#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>

namespace wgtest {

// Runs `work` on a thread with a small stack, where a walk that recursed once
// a level would overflow at a depth whose walk costs little.
inline void onSmallStack(const std::function<void()>& work) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_t thread;
    auto run = [](void* w) -> void* {
        (*static_cast<const std::function<void()>*>(w))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&work)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

} // namespace wgtest
