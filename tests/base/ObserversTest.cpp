// Observer lists: who hears an event, and that a dropped subscription hears nothing more.
#include "base/Observers.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Observers that note what they hear as "name:value", in order.
class ObserversTest : public ::testing::Test {
protected:
    CSubscription Hear(const std::string& name) {
        return events.Add([this, name](int value) { heard.push_back(name + ":" + std::to_string(value)); });
    }

    CObservers<int> events;
    std::vector<std::string> heard;
};

TEST_F(ObserversTest, EveryObserverHearsEachEventInTheOrderTheyCame) {
    const CSubscription first = Hear("a");
    const CSubscription second = Hear("b");
    events.Tell(1);
    events.Tell(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:1", "b:1", "a:2", "b:2"}));
}

TEST_F(ObserversTest, ADroppedSubscriptionHearsNothingMoreAndTheOthersStay) {
    const CSubscription kept = Hear("kept");
    std::optional<CSubscription> dropped = Hear("dropped");
    CSubscription cancelled = Hear("cancelled");
    dropped.reset();
    cancelled.Cancel();
    events.Tell(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"kept:1"}));
    EXPECT_FALSE(cancelled.Active());
}

TEST_F(ObserversTest, AMovedSubscriptionKeepsHearingUntilItsLastOwnerDropsIt) {
    CSubscription moved;
    {
        CSubscription original = Hear("a");
        moved = std::move(original);
    }
    events.Tell(1);
    moved = CSubscription();
    events.Tell(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:1"}));
    EXPECT_TRUE(events.Empty());
}

// An observer that drops subscriptions while it is told: its own (it runs to its end), and one
// of an observer not yet told, which then hears nothing of this event.
TEST_F(ObserversTest, DroppingSubscriptionsDuringADeliveryStopsThemAtOnce) {
    std::optional<CSubscription> self;
    std::optional<CSubscription> later;
    self = events.Add([&](int value) {
        self.reset();
        later.reset();
        heard.push_back("self:" + std::to_string(value));
    });
    later = Hear("later");
    const CSubscription last = Hear("last");
    events.Tell(1);
    events.Tell(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"self:1", "last:1", "last:2"}));
}

TEST_F(ObserversTest, AnObserverAddedDuringADeliveryHearsTheNextEvent) {
    std::vector<CSubscription> added;
    const CSubscription adder = events.Add([&](int value) {
        if (value == 1) {
            added.push_back(Hear("new"));
        }
    });
    events.Tell(1);
    events.Tell(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"new:2"}));
}

TEST(ObserversLifetimeTest, ASubscriptionMayOutliveItsListAndAListItsObserversOwner) {
    CSubscription outliving;
    {
        CObservers<> events;
        outliving = events.Add([] {});
    }
    outliving.Cancel();
    EXPECT_FALSE(outliving.Active());

    // The observer drops the object that holds the list in the middle of its delivery.
    auto holder = std::make_unique<CObservers<>>();
    int told = 0;
    const CSubscription first = holder->Add([&] {
        ++told;
        holder.reset();
    });
    const CSubscription second = holder->Add([&] { ++told; });
    holder->Tell();
    EXPECT_EQ(told, 2);
}

} // namespace
