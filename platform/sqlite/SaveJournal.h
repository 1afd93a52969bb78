#pragma once
// How the save file keeps its commits whole, and where they are made. On a disk: SQLite's write-ahead
// log, synced by a thread of the store's own (WalSyncer), and commits made on a thread of their own
// (SaveCommitter), so that no frame waits for the disk. In the browser there are no threads, and the
// files live in the page's memory until the page copies them whole to IndexedDB after each commit:
// there SQLite's rollback journal, with which a commit leaves one small file to copy, where the log
// would only grow, and commits made at once on the game's one thread (in memory, they take moments).
namespace engine {

#if defined(__EMSCRIPTEN__)
inline constexpr bool kSaveUsesWriteAheadLog = false;
inline constexpr bool kSaveCommitsOnItsOwnThread = false;
#else
inline constexpr bool kSaveUsesWriteAheadLog = true;
inline constexpr bool kSaveCommitsOnItsOwnThread = true;
#endif

}  // namespace engine
