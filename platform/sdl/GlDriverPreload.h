#pragma once
// The system's GL libraries opened on a thread of their own while SDL connects to the display, before
// the window asks for its GL context: loading them is the longest step of opening the window (Mesa's
// driver brings LLVM, tens of megabytes to map and relocate). SDL's own loading then finds them loaded.
// A library the machine lacks is skipped; whatever SDL loads besides, it loads as before. While the
// libraries load, the dynamic loader keeps other threads from starting: start none meanwhile. The
// browser has nothing to load.
#include <thread>

namespace engine {

class GlDriverPreload {
  public:
    GlDriverPreload();
    // Waits for the loading under way; the libraries stay loaded.
    ~GlDriverPreload();
    GlDriverPreload(const GlDriverPreload&) = delete;
    GlDriverPreload& operator=(const GlDriverPreload&) = delete;

  private:
    std::thread thread_;
};

}  // namespace engine
