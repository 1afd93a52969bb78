#pragma once
// A shared library opened while the game runs rather than linked at exec, so that start-up loads only
// what the first frame needs and a machine without the library still plays. The library stays loaded
// until the process ends: its own threads and exit handlers may still run after its last caller is gone.
#include <string>

namespace engine {

class SharedLibrary {
  public:
    // Opens `name` (a file name the dynamic loader searches for, such as "libfoo.so.1").
    explicit SharedLibrary(const std::string& name);

    bool isOpen() const { return handle_ != nullptr; }
    // Why the library or the last symbol asked for could not be had; empty when all went well.
    const std::string& error() const { return error_; }

    // Points `function` at the library's `symbol`; false (and error() says which) when it has none.
    template <typename Function>
    bool bind(Function*& function, const char* symbol) {
        function = reinterpret_cast<Function*>(address(symbol));
        return function != nullptr;
    }

  private:
    void* address(const char* symbol);

    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace engine
