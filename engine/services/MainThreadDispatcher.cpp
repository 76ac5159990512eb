/*
 * Collects callbacks from other threads and runs them on the thread that calls Drain. Work arrives
 * either through Post, for the next drain, or as a ticket from Reserve that Fulfil later fills in.
 * Both kinds share one mutex; Drain gathers what is ready under it, then runs the tasks with the
 * lock released.
 */
#include "engine/services/MainThreadDispatcher.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

MainThreadDispatcher::MainThreadDispatcher() : mainThread_(std::this_thread::get_id()) {}

void MainThreadDispatcher::Post(Task task) {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(task));
}

MainThreadDispatcher::Ticket MainThreadDispatcher::Reserve(double due) {
    std::lock_guard lock(mutex_);
    const Ticket t = nextTicket_++;
    slots_[t].due = due;
    return t;
}

// A ticket already drained or dropped has no slot left, so a late answer is discarded here.
// Notifying after the lock is released spares the woken drain from blocking on it at once.
void MainThreadDispatcher::Fulfil(Ticket ticket, Task task) {
    {
        std::lock_guard lock(mutex_);
        auto it = slots_.find(ticket);
        if (it == slots_.end()) return;
        it->second.task = std::move(task);
        it->second.fulfilled = true;
    }
    fulfilled_.notify_all();
}

double MainThreadDispatcher::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

size_t MainThreadDispatcher::pendingCount() const {
    std::lock_guard lock(mutex_);
    return slots_.size();
}

// Posted tasks come first. With now = 10, ticket 1 due at 9.5 and ticket 2 due at 9.0, ticket 2
// runs before ticket 1.
void MainThreadDispatcher::Drain(double now, double waitLimitSeconds) {
    // Tasks are moved here and called after the lock is gone; a task calling Post or Reserve under
    // the lock would deadlock on the non-recursive mutex.
    std::vector<Task> run;
    {
        std::unique_lock lock(mutex_);
        mainThread_ = std::this_thread::get_id();
        now_ = now;
        while (!posted_.empty()) {
            run.push_back(std::move(posted_.front()));
            posted_.pop_front();
        }
        // Due order, then reservation order; a task may reserve more, which waits for a later drain.
        std::vector<std::pair<double, Ticket>> due;
        for (auto& [t, slot] : slots_)
            if (slot.due <= now) due.emplace_back(slot.due, t);
        std::sort(due.begin(), due.end());
        // One deadline covers all due tickets, so several missing answers together cost a single
        // wait limit, not one each.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(waitLimitSeconds);
        for (auto& [when, t] : due) {
            (void)when;
            // The wait releases the mutex while it sleeps, which is what lets Fulfil get in.
            const bool ready = fulfilled_.wait_until(lock, deadline, [&] { return slots_.at(t).fulfilled; });
            if (ready) {
                run.push_back(std::move(slots_.at(t).task));
            } else {
                Log().error("a platform callback due at {:.3f} s never arrived; dropped", slots_.at(t).due);
            }
            slots_.erase(t);
        }
    }
    for (Task& task : run) {
        if (!task) continue;
        try {
            task();
        } catch (const std::exception& e) {
            Log().error("platform callback failed: {}", e.what());
        }
    }
}

}  // namespace engine
