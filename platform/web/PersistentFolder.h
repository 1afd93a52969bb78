#pragma once
// A folder of the browser's file system kept in IndexedDB (emscripten's IDBFS), where the save file
// lives. What IndexedDB holds is loaded once, before anything opens a file there; after that the
// folder's files change in memory only, until persist() copies them back. The save calls persist()
// after every commit, so that a reload or a closed tab loses nothing that was committed.
//
// Copies run one at a time (IDBFS does not allow two at once); a persist() asked for while one runs
// makes one more follow it, so the last commit always reaches IndexedDB. When the browser refuses
// IndexedDB (some private modes), the folder works in memory only, with one line in the log.
//
// One tab at a time holds the folder: every copy writes the whole folder, so two tabs playing would
// each overwrite the other's progress. A second tab of the game (the Web Locks API; where the page
// has none, without HTTPS, a question on a BroadcastChannel) does not load the folder: the page shows
// the notice given, and the folder loads once the first tab has gone.
//
// For the page (and the browser test): window.spinshotStorage = {loaded, persistent, requested,
// stored, waiting}: the copies asked for so far, and how many of those the last finished copy holds
// (when the two are equal, everything committed is in IndexedDB); waiting while another tab holds it.
#include <string>

namespace engine::web {

class PersistentFolder {
  public:
    // Mounts the folder (made when missing) and starts loading it, once no other tab holds it. One
    // per page.
    PersistentFolder(std::string path, const std::string& busyNotice);

    const std::string& path() const { return path_; }
    // The folder holds what IndexedDB held (or loading failed and it starts empty).
    bool loaded() const;
    // Starts copying the folder to IndexedDB, or queues one more copy behind the running one.
    void persist();

  private:
    std::string path_;
};

}  // namespace engine::web
