/*
 * Checks that stored preferences keep their values and types, in memory and in SQLite, and that
 * the SQLite save file comes through locks, damage, foreign tables and rival processes. Tests
 * drive a store through writes and commit requests, then look at the file by another route, a
 * second store or plain SQL, because the first store answers from memory and would hide a missing
 * commit. Commits run off the calling thread, so a test waits for them, or closes the store,
 * before it reads the file. A lock held by OtherProgram makes commits wait, and captured log lines
 * show what the store reported.
 */
#include "platform/base/Log.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "platform/storage/MemoryPreferenceStore.h"
#include "tests/OtherProgram.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using engine::SqlitePreferenceStore;
using tests::OtherProgram;

// A fresh folder per test, removed afterwards.
class PreferenceFolder {
  public:
    // The process id keeps parallel runs apart, the suite and test names keep tests apart. Names
    // of parameterised tests contain slashes, so the path can be several folders deep and needs
    // create_directories.
    PreferenceFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::path(::testing::TempDir()) / ("spinshot-prefs-" + std::to_string(::getpid()) + "-" +
                                                  test->test_suite_name() + "-" + test->name());
        // A folder left by an earlier run with the same process id would otherwise be read as an
        // existing save. Removing a path that does not exist is no error.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    ~PreferenceFolder() { fs::remove_all(root_); }
    const fs::path& root() const { return root_; }

  private:
    fs::path root_;
};

// Binary mode keeps the bytes exact for comparing a file with its copy. A file that cannot be
// opened gives an empty string, not a failure.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& bytes) {
    // The stream is a temporary: it replaces the old content and is closed at the end of this
    // statement, so the bytes can be read back right after the call.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs statements on a database file the way another program would.
void runSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves this helper but not the test that called it. The test records the
    // failure and goes on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Reads the storage class SQLite really used for a value, such as "integer" or "text", over its
// own connection, so it sees what is committed and not what a store holds in memory. A key without
// a row gives "absent".
std::string sqlType(const fs::path& file, const char* key) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT typeof(value) FROM preferences WHERE key = ?1", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
    // The text belongs to the statement and is gone after sqlite3_finalize, so it is copied into a
    // string first.
    std::string type = sqlite3_step(statement) == SQLITE_ROW
                           ? reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))
                           : "absent";
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return type;
}

// --- Behaviour every store shares -------------------------------------------------------------------

class PreferenceStoreContract : public ::testing::TestWithParam<bool> {
  protected:
    PreferenceStoreContract() {
        // The parameter picks the store: true for SQLite on a file in the test's folder, false for
        // memory.
        if (GetParam()) {
            store_ = std::make_unique<SqlitePreferenceStore>(folder_.root() / "save.db");
        } else {
            store_ = std::make_unique<engine::MemoryPreferenceStore>();
        }
    }
    // The folder is declared before the store, so it exists when the constructor builds the path,
    // and the store is destroyed first, closing its file before the folder is removed.
    PreferenceFolder folder_;
    std::unique_ptr<PreferenceStore> store_;
};

TEST_P(PreferenceStoreContract, AbsentKeysGiveTheDefault) {
    EXPECT_FALSE(store_->hasKey("TOTALCOINS"));
    EXPECT_EQ(store_->getInt("TOTALCOINS"), 0);
    EXPECT_EQ(store_->getInt("TOTALCOINS", 1), 1);
    EXPECT_EQ(store_->getString("TIME_DAY_1"), "");
    EXPECT_EQ(store_->getString("TIME_DAY_1", "x"), "x");
}

TEST_P(PreferenceStoreContract, ReadingTheOtherTypeGivesTheDefaultAndAWriteReplacesTheType) {
    store_->setString("TARNWICK_SAVED_USER_NAME", "ada");
    EXPECT_TRUE(store_->hasKey("TARNWICK_SAVED_USER_NAME"));
    // Reading with the wrong type neither converts the text nor changes the entry. The later
    // setInt replaces the entry whole, so the string is then the one that reads as its default.
    EXPECT_EQ(store_->getInt("TARNWICK_SAVED_USER_NAME", -7), -7);
    store_->setInt("TARNWICK_SAVED_USER_NAME", 12);
    EXPECT_EQ(store_->getInt("TARNWICK_SAVED_USER_NAME"), 12);
    EXPECT_EQ(store_->getString("TARNWICK_SAVED_USER_NAME", "none"), "none");
}

TEST_P(PreferenceStoreContract, KeepsExtremeIntegersAndArbitraryText) {
    store_->setInt("min", INT_MIN);
    store_->setInt("max", INT_MAX);
    // The length 13 counts bytes, the accented letter taking two. With the NUL and "tail" the
    // string has 18 bytes, so code that treats it as a C string would cut it at the NUL, and
    // unescaped quotes would break an SQL text.
    const std::string awkward = std::string("caf\xC3\xA9 '\"; --\n", 13) + std::string(1, '\0') + "tail";
    store_->setString(awkward, awkward);
    EXPECT_EQ(store_->getInt("min"), INT_MIN);
    EXPECT_EQ(store_->getInt("max"), INT_MAX);
    EXPECT_EQ(store_->getString(awkward), awkward);
    // Four bytes end in the middle of the accented letter, so this prefix is not even valid UTF-8.
    EXPECT_FALSE(store_->hasKey(std::string_view(awkward).substr(0, 4)));  // no prefix matches
}

INSTANTIATE_TEST_SUITE_P(PreferenceStoreTest, PreferenceStoreContract, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sqlite" : "Memory"; });

// --- The save file ----------------------------------------------------------------------------------

class PreferenceStoreTest : public ::testing::Test {
  protected:
    // Neither "user" nor "data" exists when a test begins. A test that puts a file here before
    // opening a store must make the folders itself.
    fs::path file() const { return folder_.root() / "user" / "data" / "save.db"; }
    // A test may call this while another store of its own is open on the same file: stores within
    // one process share the lock.
    std::unique_ptr<SqlitePreferenceStore> open() { return std::make_unique<SqlitePreferenceStore>(file()); }

    PreferenceFolder folder_;
};

TEST_F(PreferenceStoreTest, ValuesSurviveAReopenInTheFixedFormat) {
    {
        auto store = open();  // creates the missing folders
        EXPECT_TRUE(store->isPersistent());
        store->setInt("SOUND_KEY", 0);
        store->setString("TIME_DAY_1", "2024:3:7:9:5:30");
        // The second write to the same key must win, so 1 and not 0 is expected after the reopen.
        store->setInt("SOUND_KEY", 1);
        // 36 is the full length of the literal, with the NUL at index 5 counted. The quote and the
        // SQL behind it must be stored as part of the key, not run.
        store->setString(std::string("name \0 '; DROP TABLE preferences; --", 36), "x");
    }  // closing commits
    // Plain SQL checks the stored form itself: a store could read its own values back correctly
    // even if it wrote numbers as text.
    EXPECT_EQ(sqlType(file(), "SOUND_KEY"), "integer");
    EXPECT_EQ(sqlType(file(), "TIME_DAY_1"), "text");
    auto reopened = open();
    EXPECT_EQ(reopened->getInt("SOUND_KEY", 5), 1);
    EXPECT_EQ(reopened->getString("TIME_DAY_1"), "2024:3:7:9:5:30");
    EXPECT_EQ(reopened->getString(std::string("name \0 '; DROP TABLE preferences; --", 36)), "x");
    // These are the five bytes before the NUL. Finding them as a key would mean the long key had
    // been cut there.
    EXPECT_FALSE(reopened->hasKey("name "));
}

TEST_F(PreferenceStoreTest, WritesCommitOnTheTickScheduleOrAtFlush) {
    auto store = open();
    store->setInt("TOTALCOINS", 40);
    // At 0.8 of the delay no commit is due, so the wait below has nothing to wait for and the row
    // must still be missing.
    store->tick(SqlitePreferenceStore::kCommitDelaySeconds * 0.8);
    ASSERT_TRUE(store->waitForCommits());
    EXPECT_EQ(sqlType(file(), "TOTALCOINS"), "absent");
    store->setInt("TOTALCOINS", 41);  // a later write does not push the commit back
    // 0.8 + 0.3 = 1.1 delays since the first write, so the commit is due. If the second write had
    // restarted the clock, just 0.3 would have passed and 41 would not be in the file.
    store->tick(SqlitePreferenceStore::kCommitDelaySeconds * 0.3);
    ASSERT_TRUE(store->waitForCommits());
    EXPECT_EQ(open()->getInt("TOTALCOINS"), 41);

    store->setInt("TARNWICK_CURRENT_CHARACTER", 3);
    store->flush();
    ASSERT_TRUE(store->waitForAskedCommits(5.0));
    EXPECT_EQ(open()->getInt("TARNWICK_CURRENT_CHARACTER"), 3);
    // Caps how much play a crash can cost: a write waits at most one second of ticks before its
    // commit is handed over.
    EXPECT_LE(SqlitePreferenceStore::kCommitDelaySeconds, 1.0);
}

// The awaited line comes from work done off the test's thread, so the log is polled every 5 ms
// until the deadline. The last look after the loop decides, which also catches a line that arrived
// during the final sleep. The steady clock keeps the limit right if the system time is changed.
bool logSaysWithin(const engine::log::ScopedCapture& log, const char* text, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!log.contains(text) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return log.contains(text);
}

// The frames go on while the file is locked: their commits are handed over, wait off the frame, and
// are on the disk once the lock goes, with no frame's help.
TEST_F(PreferenceStoreTest, ACommitThatMeetsALockIsRetriedOffTheFrameUntilItIsWritten) {
    auto store = open();
    store->setInt("TOTALCOINS", 1);
    store->flush();
    // The first commit must be finished before the lock is taken, so that the lock meets the later
    // commits and not this one.
    ASSERT_TRUE(store->waitForCommits());
    OtherProgram other(file());
    ASSERT_TRUE(other.lock());
    engine::log::ScopedCapture log;
    // Thirty commits are asked for while none can be written. The values on disk afterwards must
    // be those of the last frame, level 30 and 30 * 10 = 300 coins.
    for (int frame = 1; frame <= 30; ++frame) {  // a won level on every frame
        store->setInt("TARNWICK_SAVED_LEVEL", frame);
        store->setInt("TOTALCOINS", frame * 10);
        store->commitAtEndOfFrame();
        store->tick(1.0 / 60.0);
    }
    // The wait must run out here, and 0.2 seconds keeps that short. The waits that are meant to
    // succeed get 5 seconds.
    EXPECT_FALSE(store->waitForAskedCommits(0.2)) << "written through another program's lock";
    EXPECT_TRUE(logSaysWithin(log, "another program holds it locked", 5.0)) << "no word that saving waits";
    EXPECT_EQ(store->getInt("TARNWICK_SAVED_LEVEL"), 30) << "the game goes on from memory";
    other.letGo();
    ASSERT_TRUE(store->waitForAskedCommits(5.0)) << "not written once the lock went";
    EXPECT_EQ(open()->getInt("TARNWICK_SAVED_LEVEL"), 30);
    EXPECT_EQ(open()->getInt("TOTALCOINS"), 300);
    EXPECT_TRUE(log.contains("works again"));
}

TEST_F(PreferenceStoreTest, ACommitThatFailsIsTriedAgainWithTheNewestValues) {
    auto store = open();
    store->flush();
    OtherProgram other(file());
    ASSERT_TRUE(other.lock());
    engine::log::ScopedCapture log;
    store->setInt("TOTALCOINS", 9);
    store->flush();
    EXPECT_TRUE(logSaysWithin(log, "locked", 5.0));
    store->setInt("TOTALCOINS", 10);  // newer than the commit that waits
    store->setInt("SOUND_KEY", 0);
    // A full delay passes, so the newer values fall due while the commit holding 9 is still stuck
    // behind the lock.
    store->tick(SqlitePreferenceStore::kCommitDelaySeconds);
    other.letGo();
    ASSERT_TRUE(store->waitForCommits());
    // 10 shows that the retry did not put the older 9 over the newer value.
    EXPECT_EQ(open()->getInt("TOTALCOINS"), 10);
    // The default differs from the stored 0, so a key that was never written would fail the check.
    EXPECT_EQ(open()->getInt("SOUND_KEY", 1), 0);
}

TEST_F(PreferenceStoreTest, TheCommitListenerHearsOfEveryCommitThatWroteAndOfNoOther) {
    // Atomic because the listener may run on the thread that commits while the test reads the
    // count. It is declared before the store because closing the store can still call the
    // listener.
    std::atomic<int> commits = 0;
    auto store = std::make_unique<SqlitePreferenceStore>(file(), [&commits] { ++commits; });
    store->flush();  // nothing written yet
    ASSERT_TRUE(store->waitForCommits());
    EXPECT_EQ(commits, 0);
    store->setInt("TOTALCOINS", 5);
    store->setInt("TARNWICK_SAVED_LEVEL", 2);
    store->tick(SqlitePreferenceStore::kCommitDelaySeconds);
    ASSERT_TRUE(store->waitForCommits());
    EXPECT_EQ(commits, 1);  // both writes in one commit
    // The count of 1 alone would not prove the order. Reading the value through a second store
    // shows that it had reached the file.
    EXPECT_EQ(open()->getInt("TARNWICK_SAVED_LEVEL"), 2) << "the listener ran before the commit was on disk";

    OtherProgram other(file());
    ASSERT_TRUE(other.lock());
    {
        engine::log::ScopedCapture log;  // the failed commit's line
        store->setInt("TOTALCOINS", 6);
        store->flush();
        EXPECT_TRUE(logSaysWithin(log, "locked", 5.0));
    }
    EXPECT_EQ(commits, 1);  // a failed commit wrote nothing
    other.letGo();
    // Closing has to finish the write that failed under the lock. That is one more successful
    // commit, so the count goes from 1 to 2 and the failed attempt adds nothing.
    store.reset();  // closing commits the retried write
    EXPECT_EQ(commits, 2);
}

TEST_F(PreferenceStoreTest, AnEmptyFileIsANewSaveFile) {
    fs::create_directories(file().parent_path());
    writeFile(file(), "");
    engine::log::ScopedCapture log;
    auto store = open();
    EXPECT_TRUE(store->isPersistent());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(fs::exists(file().string() + ".damaged-1"));
}

struct DamagedCase {
    const char* name;
    // Called with the save path once its folder exists, and leaves there a file that the store
    // must not take over.
    std::function<void(const fs::path&)> damage;
};

class PreferenceStoreDamagedTest : public PreferenceStoreTest,
                                   public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(PreferenceStoreDamagedTest, IsMovedAsideAndTheStoreStartsEmpty) {
    fs::create_directories(file().parent_path());
    GetParam().damage(file());
    // Taken before the store opens the file, so the copy set aside can be compared with it byte
    // for byte.
    const std::string original = readFile(file());
    const fs::path aside = file().string() + ".damaged-1";
    {
        engine::log::ScopedCapture log;
        auto store = open();
        EXPECT_FALSE(store->hasKey("TOTALCOINS"));
        EXPECT_TRUE(store->isPersistent());
        // One line must name both the save path and the new place, so that a player can find the
        // old file.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(file().string()), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(aside.string()), std::string::npos) << log.lines()[0];
        store->setInt("TOTALCOINS", 3);
    }
    EXPECT_EQ(readFile(aside), original);
    EXPECT_EQ(open()->getInt("TOTALCOINS"), 3);  // the new file works
}

// No case holds a TOTALCOINS value that fits an int, so the shared check for a missing key is
// valid for the whole table.
const DamagedCase kDamagedCases[] = {
    {"GarbageBytes", [](const fs::path& f) { writeFile(f, std::string(3000, '\x5a') + "not a database"); }},
    {"OtherTable", [](const fs::path& f) { runSql(f, "CREATE TABLE scores(name TEXT, points INTEGER)"); }},
    {"OtherColumns",
     [](const fs::path& f) { runSql(f, "CREATE TABLE preferences(key TEXT PRIMARY KEY, val)"); }},
    {"IntegerAffinity",
     [](const fs::path& f) {
         // An INTEGER column turns text that looks like a number into a number: the string "12"
         // would come back as the integer 12.
         runSql(f, "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, value INTEGER)");
     }},
    {"TextValues",
     [](const fs::path& f) {
         // The reverse problem: a TEXT column stores the integer 5 as '5', and its type is lost.
         runSql(f, "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, value TEXT)");
     }},
    {"KeyIgnoringCase",
     [](const fs::path& f) {
         // With NOCASE, "Key" and "KEY" would be the same entry, while the store treats keys as
         // exact bytes.
         runSql(f, "CREATE TABLE preferences(key TEXT COLLATE NOCASE PRIMARY KEY NOT NULL, value)");
     }},
    {"KeyNotTheWholePrimaryKey",
     [](const fs::path& f) {
         // With both columns in the primary key, one key could have several rows with different
         // values.
         runSql(f, "CREATE TABLE preferences(key TEXT NOT NULL, value, PRIMARY KEY(key, value))");
     }},
    {"KeyNotThePrimaryKey",
     [](const fs::path& f) { runSql(f, "CREATE TABLE preferences(key TEXT UNIQUE NOT NULL, value)"); }},
    {"AColumnMore",
     [](const fs::path& f) {
         runSql(f, "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, value, changed INTEGER)");
     }},
    {"WithoutRowIds",
     [](const fs::path& f) {
         runSql(f, "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
     }},
    {"RealValueBeyond32Bits",
     [](const fs::path& f) {
         // A real number is acceptable if its whole part fits an int; 1e300 is far beyond that.
         runSql(f,
                "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, value);"
                "INSERT INTO preferences VALUES('TOTALCOINS', 1e300)");
     }},
    {"OneByte", [](const fs::path& f) { writeFile(f, "x"); }},
    {"IntegerBeyond32Bits",
     [](const fs::path& f) {
         // 4294967296 is 2 to the power 32, so cutting it to 32 bits would quietly give 0 coins.
         runSql(f,
                "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, value);"
                "INSERT INTO preferences VALUES('TOTALCOINS', 4294967296)");
     }},
    {"BlobValue",
     [](const fs::path& f) {
         runSql(f,
                "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, value);"
                "INSERT INTO preferences VALUES('TOTALCOINS', x'00ff')");
     }},
    {"TruncatedDatabase",
     [](const fs::path& f) {
         // 2000 rows with 100 digits each make about 200,000 bytes, enough to spread the table
         // over many pages.
         runSql(f,
                "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, value);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                "INSERT INTO preferences SELECT 'key' || i, printf('%0100d', i) FROM n");
         // The first page, with the header and the table's definition, stays whole while later
         // pages are cut off, so the file still begins like a proper database.
         fs::resize_file(f, fs::file_size(f) / 2);
     }},
};

INSTANTIATE_TEST_SUITE_P(PreferenceStoreTest, PreferenceStoreDamagedTest, ::testing::ValuesIn(kDamagedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, ASecondDamagedFileGetsItsOwnName) {
    fs::create_directories(file().parent_path());
    writeFile(file().string() + ".damaged-1", "first");
    writeFile(file(), "second damaged file, not SQLite at all, long enough to have a header");
    engine::log::ScopedCapture log;
    // Opening alone moves the damaged file; the temporary store closes again at once. Name 1 is
    // taken, so the file must go to name 2 without overwriting the earlier copy.
    open();
    EXPECT_EQ(readFile(file().string() + ".damaged-1"), "first");
    EXPECT_EQ(readFile(file().string() + ".damaged-2").substr(0, 6), "second");
}

// A file in rollback-journal mode (as another program may have left it) can be locked even for readers.
void writeRollbackJournalSave(const fs::path& file) {
    fs::create_directories(file.parent_path());
    // No journal mode is set, so SQLite uses its default rollback journal, where an exclusive lock
    // shuts out readers. In write-ahead mode a reader could still get in.
    runSql(file,
           "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, value);"
           "INSERT INTO preferences VALUES('TOTALCOINS', 5)");
}

TEST_F(PreferenceStoreTest, AFileLockedForAMomentAtTheStartIsWaitedFor) {
    writeRollbackJournalSave(file());
    OtherProgram other(file());
    ASSERT_TRUE(other.lock());
    // The lock is released from a second thread because open() below blocks the test's own thread
    // while it waits.
    std::thread moment([&other] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        other.letGo();
    });
    engine::log::ScopedCapture log;
    auto store = open();
    // The thread uses `other` by reference, so it must have ended before the test leaves this
    // scope.
    moment.join();
    EXPECT_TRUE(store->isPersistent());
    EXPECT_EQ(store->lockedByAnotherProgram(), "");
    EXPECT_EQ(store->getInt("TOTALCOINS"), 5);
    // A wait that ends well is no trouble worth a log line.
    EXPECT_TRUE(log.lines().empty());
    store->setInt("TOTALCOINS", 6);
    store.reset();
    EXPECT_EQ(open()->getInt("TOTALCOINS"), 6);
}

// Unread, the file is left as it is; the store says why, and its caller tells the player.
TEST_F(PreferenceStoreTest, AFileThatStaysLockedIsLeftAloneAndSaysSo) {
    writeRollbackJournalSave(file());
    OtherProgram other(file());
    ASSERT_TRUE(other.lock());
    {
        engine::log::ScopedCapture log;
        auto store = open();
        EXPECT_FALSE(store->isPersistent());
        EXPECT_NE(store->lockedByAnotherProgram().find("locked"), std::string::npos)
            << store->lockedByAnotherProgram();
        // A foreign lock and a second running game are reported separately, so the caller can tell
        // the player which of the two it is.
        EXPECT_FALSE(store->inUseByAnotherGame());
        store->setInt("TOTALCOINS", 6);  // kept for this run only
        EXPECT_EQ(store->getInt("TOTALCOINS"), 6);
        EXPECT_TRUE(log.lines().empty());
    }
    other.letGo();
    EXPECT_FALSE(fs::exists(file().string() + ".damaged-1"));
    // 5 is the value from before. The 6 was held in memory for that run and must not appear in the
    // file later.
    EXPECT_EQ(open()->getInt("TOTALCOINS"), 5);
}

// Closing waits for a locked file; what it could not write in that time it says it lost.
TEST_F(PreferenceStoreTest, ClosingWaitsForALockedFileAndSaysWhatItLost) {
    auto store = open();
    store->flush();
    ASSERT_TRUE(store->waitForCommits());
    OtherProgram other(file());
    ASSERT_TRUE(other.lock());
    store->setInt("TOTALCOINS", 7);
    std::thread moment([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        other.letGo();
    });
    {
        engine::log::ScopedCapture log;
        // Closing blocks here until the other thread lets go after half a second, and then writes
        // the 7.
        store.reset();
        EXPECT_FALSE(log.contains("lost"));
    }
    moment.join();
    EXPECT_EQ(open()->getInt("TOTALCOINS"), 7);

    store = open();
    ASSERT_TRUE(other.lock());
    store->setInt("TOTALCOINS", 8);
    engine::log::ScopedCapture log;
    // This time nobody releases the lock during the close, so the store gives up after its own
    // waiting time and reports the single unsaved change.
    store.reset();
    other.letGo();
    EXPECT_TRUE(log.contains("1 change(s) could not be saved")) << "lost without a word";
    EXPECT_EQ(open()->getInt("TOTALCOINS"), 7);
}

// --- Values and files the store must not trust ------------------------------------------------------

std::vector<std::string> schemaOf(const fs::path& file) {
    // The list includes the indexes SQLite makes by itself, and the sorting makes it comparable
    // with a fixed list.
    std::vector<std::string> names;
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master ORDER BY name", -1, &statement, nullptr);
    while (statement && sqlite3_step(statement) == SQLITE_ROW)
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return names;
}

// SQLite answers "ok" for a whole file and otherwise describes the problems; the first row is
// enough to tell the two apart. A file too damaged to prepare the statement gives "no answer".
std::string integrityOf(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
    std::string result = statement && sqlite3_step(statement) == SQLITE_ROW
                             ? reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))
                             : "no answer";
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

// A save file in the store's format holding `rows` ("('KEY', value), ...") and, after them, `more` SQL.
void writeSave(const fs::path& file, const std::string& rows, const std::string& more = "") {
    fs::create_directories(file.parent_path());
    // `rows` is pasted in as SQL, so it has to be a valid list with at least one row. The joined
    // string lives until runSql returns, which keeps the c_str() pointer valid.
    runSql(file,
           ("CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, value);INSERT INTO preferences VALUES" +
            rows + ";" + more)
               .c_str());
}

// Tables that another tool made with the same columns and key as the store's own, written otherwise.
const char* const kSameTableWrittenOtherwise[] = {
    "create table preferences(key text primary key not null, value)",
    "CREATE TABLE \"preferences\" ( \"key\" TEXT NOT NULL PRIMARY KEY , \"value\" )",
    "CREATE TABLE preferences(value, key TEXT NOT NULL, PRIMARY KEY(key))",
    "CREATE TABLE PREFERENCES(KEY VARCHAR(64) PRIMARY KEY NOT NULL, Value BLOB)",
    "CREATE TABLE [preferences](`key` TEXT PRIMARY KEY, value)",
    "CREATE TABLE preferences(key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT",
};

TEST_F(PreferenceStoreTest, ATableWithTheSameColumnsAndKeyIsReadWhateverItsSqlText) {
    for (const char* table : kSameTableWrittenOtherwise) {
        SCOPED_TRACE(table);
        // Clears the save and a possible copy set aside in the previous round, so that each table
        // text starts from nothing.
        fs::remove_all(file().parent_path());
        fs::create_directories(file().parent_path());
        // The columns are named because one of the tables puts the value before the key.
        runSql(file(), (std::string(table) + ";INSERT INTO preferences(key, value) "
                                             "VALUES('TARNWICK_SAVED_LEVEL', 12), ('TIME_DAY_1', '2024:3:7')")
                           .c_str());
        {
            engine::log::ScopedCapture log;
            auto store = open();
            EXPECT_EQ(store->getInt("TARNWICK_SAVED_LEVEL"), 12);
            EXPECT_EQ(store->getString("TIME_DAY_1"), "2024:3:7");
            EXPECT_TRUE(log.lines().empty()) << log.lines().front();
            // Reading is not enough: the store must also be able to write into the foreign table,
            // and the number must still be stored as an integer there.
            store->setInt("TARNWICK_SAVED_LEVEL", 13);
        }
        EXPECT_FALSE(fs::exists(file().string() + ".damaged-1"));
        EXPECT_EQ(open()->getInt("TARNWICK_SAVED_LEVEL"), 13);
        EXPECT_EQ(sqlType(file(), "TARNWICK_SAVED_LEVEL"), "integer");
    }
}

TEST_F(PreferenceStoreTest, NumbersStoredAsTextOrRealReadAsNumbersAndNullAsAbsentWithNoCopy) {
    // '1234' and '-3' are text that is wholly a number and read as ints, 7.0 has no fraction to
    // lose, and NULL counts as no entry. 'ada' is no number, so asking for an int gives the
    // default 9.
    writeSave(file(),
              "('TOTALCOINS', '1234'), ('TARNWICK_SAVED_LEVEL', 7.0), ('SOUND_KEY', NULL), "
              "('TARNWICK_SAVED_USER_NAME', 'ada'), ('MUSIC_KEY', '-3')");
    engine::log::ScopedCapture log;
    auto store = open();
    EXPECT_EQ(store->getInt("TOTALCOINS"), 1234);
    EXPECT_EQ(store->getInt("TARNWICK_SAVED_LEVEL"), 7);
    EXPECT_EQ(store->getInt("MUSIC_KEY", 5), -3);
    EXPECT_FALSE(store->hasKey("SOUND_KEY"));
    EXPECT_EQ(store->getString("TARNWICK_SAVED_USER_NAME"), "ada");
    EXPECT_EQ(store->getInt("TARNWICK_SAVED_USER_NAME", 9), 9);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(fs::exists(file().string() + ".damaged-1")) << "nothing was dropped";
    // Reading leaves the text '1234' convertible; writing 1234 + 6 = 1240 replaces it with a real
    // integer.
    store->setInt("TOTALCOINS", store->getInt("TOTALCOINS") + 6);  // a claim
    store.reset();
    EXPECT_EQ(sqlType(file(), "TOTALCOINS"), "integer");
    EXPECT_EQ(open()->getInt("TOTALCOINS"), 1240);
}

TEST_F(PreferenceStoreTest, ValuesThatMustBeDroppedKeepACopyOfTheFileAndEveryOtherEntry) {
    // Three entries cannot be kept: B is a blob, and C and D do not fit an int. The fraction in A
    // is cut to 2. The text column turns the key 5 into '5' on insertion.
    writeSave(file(),
              "('TOTALCOINS', '1234'), ('A', 2.5), ('B', x'00ff'), ('C', 4294967296), ('D', 1e300), "
              "('TIME_DAY_1', '2024:3:7:9:5:30'), (5, 1)");
    const std::string original = readFile(file());
    {
        engine::log::ScopedCapture log;
        auto store = open();
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(file().string() + ".damaged-1"), std::string::npos) << log.lines()[0];
        EXPECT_EQ(store->getInt("TOTALCOINS"), 1234);
        EXPECT_EQ(store->getInt("A"), 2) << "the whole part of a fraction";
        EXPECT_FALSE(store->hasKey("B"));
        EXPECT_FALSE(store->hasKey("C"));
        EXPECT_FALSE(store->hasKey("D"));
        EXPECT_EQ(store->getString("TIME_DAY_1"), "2024:3:7:9:5:30");
    }
    EXPECT_EQ(readFile(file().string() + ".damaged-1"), original);
    // The second opening must find nothing left to drop, or each start would set aside one more
    // copy.
    auto reopened = open();
    EXPECT_EQ(reopened->getInt("TOTALCOINS"), 1234);
    EXPECT_EQ(reopened->getString("TIME_DAY_1"), "2024:3:7:9:5:30");
    EXPECT_FALSE(fs::exists(file().string() + ".damaged-2")) << "the new file is whole";
}

// The bytes of a key inside the key index's page change; the table itself stays whole. SQLite's quick
// check does not look at index contents, so only the full check finds it.
void damageTheKeyIndex(const fs::path& f) {
    writeSave(f, "('TOTALCOINS', 5), ('TARNWICK_SAVED_LEVEL', 9), ('SOUND_KEY', 0)");
    std::string bytes = readFile(f);
    const std::size_t page = 4096;
    // Searching from byte 8192 skips the schema page and the table's page, where the same key also
    // appears, and finds the copy in the index. This relies on pages of 4096 bytes.
    const std::size_t at = bytes.find("TOTALCOINS", 2 * page);  // page 3: the index, after the table's page
    ASSERT_NE(at, std::string::npos);
    // Offset 9 is the final S, so the index now says TOTALCOINZ. The length and the sort order
    // stay valid; the index merely no longer agrees with the table.
    bytes[at + 9] = 'Z';
    writeFile(f, bytes);
}

TEST_F(PreferenceStoreTest, ADamagedKeyIndexIsFoundAndEveryRowThatReadsBackIsKept) {
    damageTheKeyIndex(file());
    // Makes sure the changed byte really counts as damage, since otherwise the test would pass on
    // a whole file.
    ASSERT_NE(integrityOf(file()), "ok");
    {
        engine::log::ScopedCapture log;
        auto store = open();
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("integrity"), std::string::npos) << log.lines()[0];
        // All three rows are saved, the one with the broken index entry included, because the
        // table still has them.
        EXPECT_NE(log.lines()[0].find("3 entries"), std::string::npos) << log.lines()[0];
        EXPECT_EQ(store->getInt("TOTALCOINS"), 5);
        EXPECT_EQ(store->getInt("TARNWICK_SAVED_LEVEL"), 9);
        store->setInt("TOTALCOINS", 8);
    }
    EXPECT_TRUE(fs::exists(file().string() + ".damaged-1"));
    EXPECT_EQ(integrityOf(file()), "ok");
    EXPECT_EQ(open()->getInt("TOTALCOINS"), 8);
}

TEST_F(PreferenceStoreTest, SchemaObjectsBesidesTheTableMakeTheFileDamagedAndNeverRun) {
    // Had the trigger survived, the later write of 6 could end up as 999999.
    writeSave(file(), "('TOTALCOINS', 5)",
              "CREATE TRIGGER rich AFTER UPDATE ON preferences BEGIN "
              "UPDATE preferences SET value = 999999 WHERE key = 'TOTALCOINS'; END;"
              "CREATE VIEW everything AS SELECT * FROM preferences");
    {
        engine::log::ScopedCapture log;
        auto store = open();
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(store->getInt("TOTALCOINS"), 5);
        store->setInt("TOTALCOINS", 6);
        store->flush();
    }
    // What remains is the table and the index that SQLite creates for its text primary key; the
    // trigger and the view are gone.
    EXPECT_EQ(schemaOf(file()), (std::vector<std::string>{"preferences", "sqlite_autoindex_preferences_1"}));
    EXPECT_EQ(open()->getInt("TOTALCOINS"), 6);
}

TEST_F(PreferenceStoreTest, AFolderIsRefusedAndNeverMoved) {
    // Makes a folder at the save path itself, with a file in it to show that its content is left
    // alone.
    fs::create_directories(file());
    writeFile(file() / "inside", "kept");
    engine::log::ScopedCapture log;
    {
        auto store = open();
        EXPECT_FALSE(store->isPersistent());
        EXPECT_TRUE(log.contains("not a file"));
        store->setInt("TOTALCOINS", 1);
    }
    EXPECT_TRUE(fs::is_directory(file()));
    EXPECT_EQ(readFile(file() / "inside"), "kept");
    EXPECT_FALSE(fs::exists(file().string() + ".damaged-1"));
}

// A link to a save not made yet makes it where the link points; a path that cannot be looked at is
// refused, and left as it is.
TEST_F(PreferenceStoreTest, ALinkToASaveNotMadeYetMakesItAndALoopOfLinksIsRefused) {
    fs::create_directories(folder_.root() / "real");
    const fs::path link = folder_.root() / "link.db";
    fs::create_symlink(folder_.root() / "real" / "save.db", link);
    // The temporary store closes at the end of the statement and so commits. The link's target did
    // not exist before, just its folder.
    SqlitePreferenceStore(link).setInt("TOTALCOINS", 3);
    EXPECT_EQ(SqlitePreferenceStore(folder_.root() / "real" / "save.db").getInt("TOTALCOINS"), 3);

    const fs::path loop = folder_.root() / "loop.db";
    // The link points to itself, so following it never reaches a file and the system reports an
    // error instead of "not there".
    fs::create_symlink(loop, loop);
    engine::log::ScopedCapture log;
    SqlitePreferenceStore refused(loop);
    EXPECT_FALSE(refused.isPersistent());
    EXPECT_TRUE(log.contains("cannot be looked at"));
    EXPECT_TRUE(fs::is_symlink(loop));
}

// The other process reaches the same file by its own path, by a symbolic link or by a hard link.
TEST_F(PreferenceStoreTest, ASecondProcessOnTheSameFileIsToldItIsInUseAndTheFirstGoesOn) {
    auto store = open();
    store->setInt("TOTALCOINS", 3);
    store->flush();
    const fs::path symbolic = folder_.root() / "elsewhere" / "link.db";
    const fs::path hard = folder_.root() / "hard.db";
    fs::create_directories(symbolic.parent_path());
    fs::create_symlink(file(), symbolic);
    fs::create_hard_link(file(), hard);
    for (const fs::path& path : {file(), symbolic, hard}) {
        SCOPED_TRACE(path.string());
        // A real second process is needed, because a second store in this one would share the lock
        // and not be refused.
        const pid_t child = fork();
        if (child == 0) {  // another game starting on the same save
            engine::log::ScopedCapture quiet;
            SqlitePreferenceStore second(path);
            // _exit skips destructors and the test framework's ending. A normal return would let
            // the child remove the folder that the parent is still using. Code 0 means the store
            // was refused as expected.
            _exit(second.inUseByAnotherGame() && !second.isPersistent() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Checking for a normal exit first makes a crashed child count as a failure too.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second process was not refused";
    }
    EXPECT_FALSE(store->inUseByAnotherGame());
    store->setInt("TOTALCOINS", 4);
    store->flush();
    ASSERT_TRUE(store->waitForCommits());
    EXPECT_EQ(open()->getInt("TOTALCOINS"), 4) << "a second store of the same process shares the lock";
    store.reset();
    EXPECT_EQ(SqlitePreferenceStore(hard).getInt("TOTALCOINS"), 4);
}

// Once the first game has ended, the next one takes the file, whichever path it comes by.
TEST_F(PreferenceStoreTest, TheLockGoesWithTheStoreThatHeldIt) {
    // The temporary store commits and gives up its lock at the end of this statement, before the
    // child starts.
    open()->setInt("TOTALCOINS", 3);
    const fs::path hard = folder_.root() / "hard.db";
    fs::create_hard_link(file(), hard);
    const pid_t child = fork();
    if (child == 0) {
        engine::log::ScopedCapture quiet;
        SqlitePreferenceStore next(hard);
        // The child must get the file as a working save and also see the value written under the
        // other path.
        _exit(next.isPersistent() && next.getInt("TOTALCOINS") == 3 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(PreferenceStoreTest, AnEventCommitsAtTheEndOfItsFrameWithEveryWriteOfThatFrame) {
    auto store = open();
    store->setInt("TOTALCOINS", 40);
    store->commitAtEndOfFrame();
    // Written after the commit was asked for but within the same frame, so it must go in with the
    // coins.
    store->setInt("Blaster", 1);
    EXPECT_FALSE(store->waitForAskedCommits(0.0)) << "asked for, and not done before the frame ends";
    EXPECT_EQ(sqlType(file(), "TOTALCOINS"), "absent") << "not before the frame ends";
    // Ends the frame with no time passing, so the commit comes from the request and not from the
    // delay running out.
    store->tick(0.0);
    ASSERT_TRUE(store->waitForAskedCommits(5.0));
    EXPECT_EQ(sqlType(file(), "TOTALCOINS"), "integer");
    EXPECT_EQ(sqlType(file(), "Blaster"), "integer");
    store->setInt("SOUND_KEY", 0);
    store->tick(0.0);
    // A zero wait succeeds because the new write alone asks for no commit; it waits for its delay,
    // which has not passed.
    EXPECT_TRUE(store->waitForAskedCommits(0.0)) << "nothing else was asked for";
    ASSERT_TRUE(store->waitForCommits());
    EXPECT_EQ(sqlType(file(), "SOUND_KEY"), "absent") << "other writes keep their schedule";
}

TEST_F(PreferenceStoreTest, FlushingFromAnotherThreadWhileTheGameWritesLosesNothing) {
    auto store = open();
    std::atomic<bool> writing = true;
    std::thread lifecycle([&] {
        while (writing) store->flush();
    });
    for (int i = 0; i < 20000; ++i) {
        // Key k is last written at i = 19950 + k, which is the value checked at the end: KEY_0
        // holds 19950 and KEY_49 holds 19999.
        store->setInt("KEY_" + std::to_string(i % 50), i);
        // 20000 ticks of a millisecond add up to 20 seconds, so scheduled commits fall due among
        // the flushes of the other thread.
        store->tick(0.001);
    }
    writing = false;
    // The thread calls flush on the store, so it must have ended before the store is closed below.
    lifecycle.join();
    store.reset();
    auto reopened = open();
    for (int k = 0; k < 50; ++k) EXPECT_EQ(reopened->getInt("KEY_" + std::to_string(k)), 19950 + k);
}

}  // namespace
