/*
 * Plays a list of jobs in forked processes, each joined to the parent by two pipes: binary job
 * numbers go down, lines of text with the tallies come up. playJobs starts the workers with a
 * first job each, then polls the tally pipes; Pool::receive stores a finished tally and at once
 * hands its worker another job. Once no worker is busy, the started ones are told to stop and are
 * waited for, and jobs without a result are marked.
 */
#include "tools/tune/WorkerPool.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <string>

namespace tune {

namespace {

constexpr std::int32_t kNoMoreJobs = -1;

struct Worker {
    pid_t pid = -1;
    int jobs = -1;     // we write job numbers here
    int tallies = -1;  // and read "<job number> <tally JSON>" lines here
    // Bytes after the last newline, kept because one read may end in the middle of a line.
    std::string pending;
    long long job = -1;  // the job it plays, -1 when idle
};

// Moves all `size` bytes through `transfer` (read or write), across interruptions and short counts.
template <class Bytes, class Transfer>
bool transferAll(int fd, Bytes* bytes, std::size_t size, Transfer transfer) {
    while (size > 0) {
        const ssize_t moved = transfer(fd, bytes, size);
        if (moved < 0 && errno == EINTR) continue;
        // Zero from read means the other end has closed, so a message cut short counts as failed.
        if (moved <= 0) return false;
        bytes += moved;
        size -= static_cast<std::size_t>(moved);
    }
    return true;
}

bool writeAll(int fd, const void* data, std::size_t size) {
    return transferAll(fd, static_cast<const char*>(data), size, ::write);
}

bool readAll(int fd, void* data, std::size_t size) {
    return transferAll(fd, static_cast<char*>(data), size, ::read);
}

[[noreturn]] void serve(int jobsIn, int talliesOut, const std::vector<Job>& jobs, const RunSetup& setup) {
    for (std::int32_t index = 0; readAll(jobsIn, &index, sizeof index) && index != kNoMoreJobs;) {
        // dump() without indentation escapes newlines inside strings, so a tally is exactly one
        // line and the newline can end the message.
        const std::string line = std::to_string(index) + " " +
                                 playJob(jobs[static_cast<std::size_t>(index)], setup).toJson().dump() + "\n";
        if (!writeAll(talliesOut, line.data(), line.size())) break;
    }
    _exit(0);  // no destructors or exit handlers of the parent's in a copy of it
}

bool start(Worker& worker, const std::vector<Job>& jobs, const RunSetup& setup) {
    int down[2];
    int up[2];
    if (pipe(down) != 0) return false;
    if (pipe(up) != 0) {
        close(down[0]);
        close(down[1]);
        return false;
    }
    worker.pid = fork();
    if (worker.pid == 0) {
        close(down[1]);
        close(up[0]);
        serve(down[0], up[1], jobs, setup);
    }
    close(down[0]);
    // The parent must drop its copy of the write end, or reading the tallies would never report
    // end of file when the worker dies.
    close(up[1]);
    worker.jobs = down[1];
    worker.tallies = up[0];
    return worker.pid > 0;
}

void stop(Worker& worker) {
    const std::int32_t done = kNoMoreJobs;
    // Closing the pipe would not be enough to end the worker: those forked later hold copies of
    // this write end, so it might never see end of file.
    writeAll(worker.jobs, &done, sizeof done);
    close(worker.jobs);
    close(worker.tallies);
    int status = 0;
    waitpid(worker.pid, &status, 0);
}

class Pool {
  public:
    Pool(const std::vector<Job>& jobs, std::vector<Tally>& tallies, Progress& progress)
        : jobs_(jobs), tallies_(tallies), progress_(progress) {}

    void hand(Worker& worker) {
        if (next_ >= jobs_.size()) return;
        const auto index = static_cast<std::int32_t>(next_);
        // next_ moves on only after the number is written, so a job that could not be delivered
        // stays for the next worker that asks.
        if (!writeAll(worker.jobs, &index, sizeof index)) return;
        worker.job = static_cast<long long>(next_++);
    }

    // Reads what the worker sent; false once it is gone.
    bool receive(Worker& worker) {
        char buffer[4096];
        const ssize_t got = read(worker.tallies, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) return true;
        if (got <= 0) {
            // The job it held is not played again; its tally carries the error, while jobs not yet
            // handed out go to the remaining workers.
            if (worker.job >= 0) tallies_[static_cast<std::size_t>(worker.job)].error = "its worker ended";
            worker.job = -1;
            return false;
        }
        worker.pending.append(buffer, static_cast<std::size_t>(got));
        // One read can bring part of a line or more than one, so each complete line is taken out
        // and the rest waits in pending.
        for (std::size_t end; (end = worker.pending.find('\n')) != std::string::npos;) {
            const std::string line = worker.pending.substr(0, end);
            worker.pending.erase(0, end + 1);
            const std::size_t space = line.find(' ');
            const auto index = static_cast<std::size_t>(std::stoll(line.substr(0, space)));
            tallies_[index] = Tally::fromJson(nlohmann::json::parse(line.substr(space + 1)));
            progress_.advance(jobs_[index].attempts);
            worker.job = -1;
            hand(worker);
        }
        return true;
    }

    bool busy(const std::vector<Worker>& workers) const {
        for (const Worker& worker : workers) {
            if (worker.job >= 0) return true;
        }
        return false;
    }

  private:
    const std::vector<Job>& jobs_;
    std::vector<Tally>& tallies_;
    Progress& progress_;
    std::size_t next_ = 0;
};

}  // namespace

std::vector<Tally> playJobs(const std::vector<Job>& jobs, const RunSetup& setup, int workers,
                            Progress& progress) {
    std::vector<Tally> tallies(jobs.size());
    if (workers <= 1 || jobs.size() <= 1) {
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            tallies[i] = playJob(jobs[i], setup);
            progress.advance(jobs[i].attempts);
        }
        return tallies;
    }
    std::signal(SIGPIPE, SIG_IGN);  // a worker that died is reported, not fatal to the run
    // Never more workers than jobs: 8 workers for 3 jobs become 3.
    std::vector<Worker> pool(std::min<std::size_t>(static_cast<std::size_t>(workers), jobs.size()));
    Pool handing(jobs, tallies, progress);
    for (Worker& worker : pool) {
        if (start(worker, jobs, setup)) handing.hand(worker);
    }
    std::vector<bool> alive(pool.size(), true);
    while (handing.busy(pool)) {
        std::vector<pollfd> waiting;
        std::vector<std::size_t> owners;
        for (std::size_t i = 0; i < pool.size(); ++i) {
            if (!alive[i] || pool[i].tallies < 0) continue;
            waiting.push_back({pool[i].tallies, POLLIN, 0});
            owners.push_back(i);
        }
        if (waiting.empty() || poll(waiting.data(), waiting.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (std::size_t k = 0; k < waiting.size(); ++k) {
            // POLLHUP and POLLERR count as well, so that receive gets to see the end of a dead
            // worker's pipe.
            if (waiting[k].revents & (POLLIN | POLLHUP | POLLERR))
                alive[owners[k]] = handing.receive(pool[owners[k]]);
        }
    }
    for (Worker& worker : pool) {
        // A failed fork leaves pid at -1, and waitpid would take that as any child.
        if (worker.pid > 0) stop(worker);
    }
    for (Tally& tally : tallies) {
        if (tally.attempts == 0 && tally.error.empty()) tally.error = "not played";
    }
    return tallies;
}

}  // namespace tune
