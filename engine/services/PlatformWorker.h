#pragma once
// One background thread that stands in for a platform SDK's own threads: jobs run there in order,
// and their answers reach the game through the MainThreadDispatcher.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

class PlatformWorker {
public:
    PlatformWorker();
    ~PlatformWorker();
    PlatformWorker(const PlatformWorker&) = delete;
    PlatformWorker& operator=(const PlatformWorker&) = delete;

    void Run(std::function<void()> job);
    std::thread::id threadId() const { return thread_.get_id(); }

private:
    void Loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
