// List changes go on when another holder keeps the list lock.
#include "results/ListLock.h"

#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "results/DisplayState.h"
#include "support/RecordingDisplayHost.h"
#include "support/SettingsSandbox.h"
#include "support/StateParts.h"

namespace {

// Runs a call on another thread, as another holder of the lock would.
template <typename Call> auto OnOtherThread(Call call) {
    return std::async(std::launch::async, call).get();
}

TEST(ListLockTest, ListChangesGoOnWhenTheLockIsHeldElsewhere) {
    SettingsSandbox sandbox;
    RecordingDisplayHost host;
    StateParts parts;
    CDisplayState state(host, parts);

    std::promise<bool> taken;
    std::promise<void> done;
    std::thread holder([&] {
        CNamedMutex other("LbOutput");
        taken.set_value(other.Lock(1000));
        done.get_future().wait();
        other.Unlock();
    });
    EXPECT_TRUE(taken.get_future().get());
    state.AddTagList(nullptr); // waits out the 2 s time-out, then adds unlocked
    EXPECT_EQ(state.Results().Count(), 1);
    done.set_value();
    holder.join();

    state.AddTagList(nullptr);
    EXPECT_TRUE(OnOtherThread([] {
        CNamedMutex other("LbOutput");
        const bool locked = other.Lock(0);
        return locked && other.Unlock();
    })) << "the lock is free again after an addition";
}

} // namespace
