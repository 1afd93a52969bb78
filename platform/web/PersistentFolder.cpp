#include "platform/web/PersistentFolder.h"

#include <emscripten.h>

#include <utility>

namespace engine::web {

namespace {

// clang-format off
EM_JS(void, mountAndLoad, (const char* folder), {
    var path = UTF8ToString(folder);
    var storage = window.spinshotStorage =
        {loaded: false, persistent: true, requested: 0, stored: 0, busy: false, again: false};
    try { FS.mkdir(path); } catch (e) { /* already there */ }
    FS.mount(IDBFS, {}, path);
    FS.syncfs(true, function(error) {
        if (error) {
            storage.persistent = false;
            err('[error] Storage: IndexedDB is not available (' + error + '); progress will not be kept');
        }
        storage.loaded = true;
    });
    function copy() {
        storage.busy = true;
        var covering = storage.requested;  // the copy holds every change asked for until now
        FS.syncfs(false, function(error) {
            if (error) err('[error] Storage: copying the save to IndexedDB failed (' + error + ')');
            else storage.stored = covering;
            storage.busy = false;
            if (storage.again) { storage.again = false; copy(); }
        });
    }
    storage.store = function() {
        if (!storage.persistent) return;
        storage.requested++;
        if (storage.busy) storage.again = true;
        else copy();
    };
});

EM_JS(int, isLoaded, (), { return window.spinshotStorage && window.spinshotStorage.loaded ? 1 : 0; });

EM_JS(void, store, (), { window.spinshotStorage.store(); });
// clang-format on

}  // namespace

PersistentFolder::PersistentFolder(std::string path) : path_(std::move(path)) {
    mountAndLoad(path_.c_str());
}

bool PersistentFolder::loaded() const {
    return isLoaded() != 0;
}

void PersistentFolder::persist() {
    store();
}

}  // namespace engine::web
