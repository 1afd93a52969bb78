#pragma once
// How the save file keeps its commits whole. On a disk: SQLite's write-ahead log, synced by a thread of
// the store's own (WalSyncer). In the browser there are no threads, and the files live in the page's
// memory until the page copies them whole to IndexedDB after each commit: there SQLite's rollback
// journal, with which a commit leaves one small file to copy, where the log would only grow.
namespace engine {

#if defined(__EMSCRIPTEN__)
inline constexpr bool kSaveUsesWriteAheadLog = false;
#else
inline constexpr bool kSaveUsesWriteAheadLog = true;
#endif

}  // namespace engine
