// The named lock between threads: relocking, waiting, time-outs and the resource lock.
#include "config/NamedMutex.h"

#include <future>

#include <gtest/gtest.h>

namespace {

// Runs the call on another thread and waits for its answer.
template <typename Call> bool OnOtherThread(Call call) {
    // The async policy forces a new thread; a deferred call would run in the caller, which already
    // owns the lock.
    return std::async(std::launch::async, call).get();
}

TEST(NamedMutexTest, TheHolderRelocksAtOnceAndOthersTimeOut) {
    CNamedMutex mutex("NamedMutexTest.Hold");
    ASSERT_TRUE(mutex.Lock(100));
    EXPECT_TRUE(mutex.Lock(0));
    EXPECT_FALSE(OnOtherThread([&] { return mutex.Lock(30); }));
    // A thread that does not hold the lock cannot release it.
    EXPECT_FALSE(OnOtherThread([&] { return mutex.Unlock(); }));

    // Same name, another object: the same lock.
    CNamedMutex sameName("NamedMutexTest.Hold");
    EXPECT_FALSE(OnOtherThread([&] { return sameName.Lock(10); }));
    EXPECT_TRUE(OnOtherThread([] { return CNamedMutex("NamedMutexTest.Other").Lock(0); }));

    EXPECT_TRUE(mutex.Unlock());
    EXPECT_FALSE(OnOtherThread([&] { return mutex.Lock(10); })) << "one Unlock per Lock";
    EXPECT_TRUE(mutex.Unlock());
    // Two Locks were matched by two Unlocks, so a third has nothing to release.
    EXPECT_FALSE(mutex.Unlock());
}

TEST(NamedMutexTest, AWaiterGetsTheLockWhenItIsReleased) {
    CNamedMutex mutex("NamedMutexTest.Release");
    ASSERT_TRUE(mutex.Lock(0));
    std::promise<bool> foundHeld;
    auto waiter = std::async(std::launch::async, [&] {
        foundHeld.set_value(!mutex.Lock(0));
        const bool locked = mutex.Lock(5000);
        return locked && mutex.Unlock();
    });
    // Released only once the waiter has found it held, so that it has to wait for it.
    ASSERT_TRUE(foundHeld.get_future().get());
    EXPECT_TRUE(mutex.Unlock());
    EXPECT_TRUE(waiter.get());
}

TEST(ResourceLockTest, LocksOnlyWhenEnabledAndGoesOnAfterATimeOut) {
    CResourceMutex enabled("ResourceLockTest.Enabled", true);
    CResourceMutex disabled("ResourceLockTest.Disabled", false);
    {
        CResourceLock lock(enabled, 100);
        EXPECT_TRUE(lock.IsLocked());
        EXPECT_FALSE(OnOtherThread([&] { return CResourceLock(enabled, 10).IsLocked(); }));
        // A disabled mutex reports no lock although nobody holds it.
        EXPECT_FALSE(CResourceLock(disabled, 10).IsLocked());
    }
    // A wait of 0 succeeds only if the end of the block has released the lock.
    EXPECT_TRUE(OnOtherThread([&] { return CResourceLock(enabled, 0).IsLocked(); }));
}

} // namespace
