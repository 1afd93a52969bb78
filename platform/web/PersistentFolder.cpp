#include "platform/web/PersistentFolder.h"

#include <emscripten.h>

#include <utility>

namespace engine::web {

namespace {

// clang-format off
EM_JS(void, mountAndLoad, (const char* folder, const char* busyNotice), {
    var path = UTF8ToString(folder);
    var notice = UTF8ToString(busyNotice);
    var storage = window.spinshotStorage = {loaded: false, persistent: true, requested: 0, stored: 0,
                                            busy: false, again: false, waiting: false};
    function load() {
        try { FS.mkdir(path); } catch (e) { /* already there */ }
        FS.mount(IDBFS, {}, path);
        FS.syncfs(true, function(error) {
            if (error) {
                storage.persistent = false;
                err('[error] Storage: IndexedDB is not available (' + error + '); progress will not be kept');
            }
            storage.loaded = true;
        });
    }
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
    // Waiting for the tab that holds the save: the page says so where its loading bar was.
    function tellWaiting(waiting) {
        storage.waiting = waiting;
        document.body.classList.toggle('waiting', waiting);
        var status = document.getElementById('status');
        if (status) status.textContent = waiting ? notice : "";
        if (waiting) out('[info] Storage: ' + notice);
    }
    var forever = function() { return new Promise(function() {}); };
    if (navigator.locks) {
        navigator.locks.request('spinshot-save', {ifAvailable: true}, function(lock) {
            if (lock) { load(); return forever(); }
            tellWaiting(true);
            navigator.locks.request('spinshot-save', function() { tellWaiting(false); load(); return forever(); });
        });
        return;
    }
    if (!window.BroadcastChannel) { load(); return; }  // no way to tell another tab
    // No locks (a page served without HTTPS): the tabs ask each other on a channel. A tab holding the
    // save answers every question; one that hears no answer within a second takes the save (two tabs
    // opened within that second, or one whose page is stuck for longer, may both take it).
    // Kept on the page's storage object: a channel nothing refers to may be collected, and go deaf.
    var channel = storage.channel = new BroadcastChannel("spinshot-save");
    var holding = false, answered = false;
    channel.onmessage = function(message) {
        if (message.data === 'who' && holding) channel.postMessage('held');
        if (message.data === 'held') answered = true;
    };
    (function ask() {
        answered = false;
        channel.postMessage('who');
        setTimeout(function() {
            if (answered) { if (!storage.waiting) tellWaiting(true); setTimeout(ask, 1000); return; }
            holding = true;
            if (storage.waiting) tellWaiting(false);
            load();
        }, 1000);
    })();
});

EM_JS(int, isLoaded, (), { return window.spinshotStorage && window.spinshotStorage.loaded ? 1 : 0; });

EM_JS(void, store, (), { window.spinshotStorage.store(); });
// clang-format on

}  // namespace

PersistentFolder::PersistentFolder(std::string path, const std::string& busyNotice) : path_(std::move(path)) {
    mountAndLoad(path_.c_str(), busyNotice.c_str());
}

bool PersistentFolder::loaded() const {
    return isLoaded() != 0;
}

void PersistentFolder::persist() {
    store();
}

}  // namespace engine::web
