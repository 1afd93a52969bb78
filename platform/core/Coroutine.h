#pragma once
// The two coroutine types the frame tasks are made of. The browser build's standard library (the
// libc++ of emscripten 3.1.6) still has them only in <experimental/coroutine>, which its clang reads
// just as well in C++20.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
#endif

namespace engine {

#if __has_include(<coroutine>)
template <class Promise = void>
using CoroutineHandle = std::coroutine_handle<Promise>;
using SuspendAlways = std::suspend_always;
#else
template <class Promise = void>
using CoroutineHandle = std::experimental::coroutine_handle<Promise>;
using SuspendAlways = std::experimental::suspend_always;
#endif

}  // namespace engine
