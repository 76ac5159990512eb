/*
 * Runs queued jobs one at a time, in the order given, on a thread that lives as long as the
 * object.
 */
#include "engine/services/PlatformWorker.h"

namespace engine {

PlatformWorker::PlatformWorker() : thread_([this] { Loop(); }) {}

// The flag is set under the lock so that Loop can't miss it between its check and its sleep; join
// then waits for the jobs still queued.
PlatformWorker::~PlatformWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void PlatformWorker::Run(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void PlatformWorker::Loop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Jobs left at shutdown are still run: each only fulfils a dispatcher slot.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

}  // namespace engine
