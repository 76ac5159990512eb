/*
 * Checks how work from other threads is brought to the thread that calls Drain. Reserve fixes a
 * due time, Fulfil supplies the task later from whichever thread has it, and Drain runs what is
 * due. Order follows the due times, not the arrival of answers.
 */
#include "engine/services/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace engine;

TEST(MainThreadDispatcherTest, TicketsRunAtTheirDueDrainInDueOrder) {
    MainThreadDispatcher d;
    std::vector<int> order;
    const auto late = d.Reserve(0.5);
    const auto early = d.Reserve(0.2);
    // Fulfils the later ticket first, so arrival order would give 2, 1. The join makes sure both
    // answers are in before the first Drain.
    std::thread worker([&] {
        d.Fulfil(late, [&] { order.push_back(2); });
        d.Fulfil(early, [&] { order.push_back(1); });
    });
    worker.join();
    d.Drain(0.1);
    EXPECT_TRUE(order.empty());
    d.Drain(0.6);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(d.pendingCount(), 0u);
}

TEST(MainThreadDispatcherTest, DrainWaitsForALateWorker) {
    MainThreadDispatcher d;
    bool ran = false;
    const auto t = d.Reserve(0);
    std::thread worker([&] {
        // The pause lets Drain start before the answer exists, so it has to block on the due
        // ticket.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        d.Fulfil(t, [&] { ran = true; });
    });
    d.Drain(0);
    worker.join();
    EXPECT_TRUE(ran);
}

TEST(MainThreadDispatcherTest, AnAnswerThatNeverComesIsDropped) {
    MainThreadDispatcher d;
    d.Reserve(0);
    // The second argument limits the wait. A ticket still unanswered by then is removed, so it
    // cannot hold up later drains.
    d.Drain(0, 0.01);
    EXPECT_EQ(d.pendingCount(), 0u);
}

TEST(MainThreadDispatcherTest, AThrowingTaskDoesNotStopTheOthers) {
    MainThreadDispatcher d;
    int ran = 0;
    // Drain has to catch this itself; otherwise it would leave the loop before the second task.
    d.Post([] { throw std::runtime_error("boom"); });
    d.Post([&] { ++ran; });
    d.Drain(0);
    EXPECT_EQ(ran, 1);
}
