#pragma once
// Hands work from platform threads (advert and review callbacks) to the frame loop. Any thread may
// post; only the World drains, once a frame at a fixed point (the start of the frame, before phase 1), so a
// callback never touches game state off the main thread.
//
// A delayed answer reserves a ticket with a due time in the world's unscaled time. The drain that
// reaches the due time waits for the worker to fulfil the ticket, so a run replays frame for frame
// however the worker thread is scheduled.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace engine {

class MainThreadDispatcher {
public:
    using Task = std::function<void()>;
    using Ticket = uint64_t;

    /// The thread that constructs the dispatcher is the main thread until the first drain says otherwise.
    MainThreadDispatcher();

    /// Runs `task` at the next drain. Any thread.
    void Post(Task task);
    /// Reserves a slot that runs at the first drain at or after `due` (unscaled seconds). Any thread.
    Ticket Reserve(double due);
    /// Gives a reserved slot its task. Any thread; an unknown ticket is ignored.
    void Fulfil(Ticket ticket, Task task);
    /// Unscaled time of the last drain; what delays are counted from.
    double now() const;

    /// Runs posted tasks, then due tickets in due order. Main thread only (the World's frame).
    /// A due ticket not fulfilled within `waitLimitSeconds` is dropped with a logged error.
    void Drain(double now, double waitLimitSeconds = 5.0);
    /// Tickets reserved and not yet run.
    size_t pendingCount() const;
    bool isMainThread() const { return std::this_thread::get_id() == mainThread_; }

private:
    struct Slot {
        double due = 0;
        Task task;
        bool fulfilled = false;
    };

    mutable std::mutex mutex_;
    std::condition_variable fulfilled_;
    std::deque<Task> posted_;
    std::map<Ticket, Slot> slots_;
    Ticket nextTicket_ = 1;
    double now_ = 0;
    std::thread::id mainThread_;
};

}  // namespace engine
