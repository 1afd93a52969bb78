/*
 * Puts a service under load from several threads and keeps a record of how each request ended.
 * Poster threads send new names and store each one answered 200 with its level; reader threads
 * fetch the board and record only failures. The maps and the list of times are shared under
 * mutex_, and the accessors return copies of them. After the load, lostFrom() compares the
 * acknowledged posts with what the store holds.
 */
#include "Traffic.h"

#include <httplib.h>

namespace leaderboard::test {

namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 30s;
constexpr auto kAfterFailure = 5ms;  // a failed request is not retried at once, as a player would not

// Writes the index in base 26, lowest digit first: poster 1 with index 27 gives "Pbbbaa". Names
// repeat after 26^4 = 456976 posts of one poster, and the poster's own letter keeps the threads
// apart.
std::string nameOf(int poster, int index) {
    std::string name = "P";
    name += static_cast<char>('a' + poster);
    for (int i = 0; i < 4; ++i, index /= 26) name += static_cast<char>('a' + index % 26);
    return name;
}

}  // namespace

Traffic::Traffic(int port, const BoardCodes& board, int posters, int readers) : port_(port), board_(board) {
    // Threads start in the body, when every member they use, mutex_ included, is already
    // constructed.
    for (int poster = 0; poster < posters; ++poster) threads_.emplace_back([this, poster] { post(poster); });
    for (int reader = 0; reader < readers; ++reader) threads_.emplace_back([this] { read(); });
}

Traffic::~Traffic() {
    stop();
}

void Traffic::stop() {
    stop_ = true;
    for (std::thread& thread : threads_) {
        // Joined threads are skipped, so the destructor can call this again after a test's own
        // stop().
        if (thread.joinable()) thread.join();
    }
}

std::map<std::string, int> Traffic::acknowledged() const {
    std::lock_guard lock(mutex_);
    return acknowledged_;
}

std::map<int, std::size_t> Traffic::failures() const {
    std::lock_guard lock(mutex_);
    return failures_;
}

std::vector<Traffic::Clock::time_point> Traffic::failureTimes() const {
    std::lock_guard lock(mutex_);
    return failureTimes_;
}

long Traffic::lostFrom(ScoreStore& store) const {
    const std::map<std::string, int> posted = acknowledged();
    // The limit leaves room for 1000 entries beyond the acknowledged ones, so that other names on
    // the board do not push those out of the result.
    const std::optional<std::vector<ScoreEntry>> board = store.ranking(board_.readCode, posted.size() + 1000);
    if (!board) return -1;
    std::map<std::string, int> kept;
    for (const ScoreEntry& entry : *board) kept[entry.name] = entry.level;
    long lost = 0;
    for (const auto& [name, level] : posted) {
        const auto found = kept.find(name);
        // A higher level counts as kept: posted 5 and found 7 is no loss, found 4 or no entry is
        // one.
        lost += found != kept.end() && found->second >= level ? 0 : 1;
    }
    return lost;
}

bool Traffic::waitFor(const std::function<bool()>& condition) {
    const auto deadline = Clock::now() + kPatience;
    while (!condition()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

void Traffic::failedWith(int status) {
    {
        // The lock ends before the pause below, so a failing thread does not hold up the others.
        std::lock_guard lock(mutex_);
        ++failures_[status];
        failureTimes_.push_back(Clock::now());
    }
    ++failed_;
    std::this_thread::sleep_for(kAfterFailure);
}

void Traffic::post(int poster) {
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(10, 0);
    // Ends the thread after 60 seconds even if stop() is never called.
    const auto deadline = Clock::now() + 2 * kPatience;
    for (int index = 0; !stop_ && Clock::now() < deadline; ++index) {
        const std::string name = nameOf(poster, index);
        // Levels run from 1 to 97 and start again: index 96 gives 97, index 97 gives 1.
        const int level = 1 + index % 97;
        const auto result =
            client.Get("/lb/" + board_.writeCode + "/add-pipe/" + name + "/" + std::to_string(level));
        if (result && result->status == 200) {
            std::lock_guard lock(mutex_);
            acknowledged_[name] = level;
            ++answered_;
        } else {
            // An empty result means that no HTTP answer came, which is recorded as status 0.
            failedWith(result ? result->status : 0);
        }
    }
}

void Traffic::read() {
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(10, 0);
    const auto deadline = Clock::now() + 2 * kPatience;
    while (!stop_ && Clock::now() < deadline) {
        const auto result = client.Get("/lb/" + board_.readCode + "/pipe");
        if (!result || result->status != 200) failedWith(result ? result->status : 0);
    }
}

}  // namespace leaderboard::test
