// The relay's queue: order, the newest value of a channel, and what goes past the bound.
#include "web/RelayQueue.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Each item is 10 bytes: a one-letter channel, a nine-byte body, no type.
CRelayQueue::Item Item(const std::string& channel, const std::string& body) {
    return {CRelayQueue::Kind::Message, channel, body + std::string(9 - body.size(), '.'), ""};
}

// "channel:body" of each item taken, the bodies of messages taken together joined by "+".
std::vector<std::string> Drain(CRelayQueue& queue) {
    std::vector<std::string> taken;
    while (auto item = queue.Take()) {
        std::string bodies;
        for (std::size_t at = 0; at < item->body.size();) {
            const std::size_t end = std::min(item->body.find('\n', at), item->body.size());
            const std::string line = item->body.substr(at, end - at);
            bodies += (bodies.empty() ? "" : "+") + line.substr(0, line.find('.'));
            at = end + 1;
        }
        taken.push_back(item->channel + ":" + bodies);
    }
    return taken;
}

TEST(RelayQueueTest, KeepsMessagesInOrderAndOnlyTheNewestValueOfAChannel) {
    CRelayQueue queue(1000);
    queue.PushMessage(Item("f", "1"));
    queue.PushLatest(Item("d", "a"));
    queue.PushMessage(Item("f", "2"));
    queue.PushLatest(Item("o", "x"));
    queue.PushLatest(Item("d", "b"));
    EXPECT_EQ(queue.Bytes(), 40u);
    // The drawing that went to the end leaves the two messages side by side: they go as one.
    EXPECT_EQ(Drain(queue), (std::vector<std::string>{"f:1+2", "o:x", "d:b"}));
    EXPECT_EQ(queue.DroppedLatest(), 1u);
    EXPECT_EQ(queue.Bytes(), 0u);
}

TEST(RelayQueueTest, PastTheBoundTheOldestValuesGoBeforeAnyMessage) {
    CRelayQueue queue(40);
    queue.PushLatest(Item("a", "1"));
    queue.PushMessage(Item("f", "1"));
    queue.PushLatest(Item("b", "1"));
    queue.PushMessage(Item("f", "2"));
    // Full: a further message takes the oldest value's room, a further value the next one's.
    queue.PushMessage(Item("f", "3"));
    queue.PushLatest(Item("c", "1"));
    EXPECT_FALSE(queue.AwaitsSnapshot());
    EXPECT_EQ(queue.DroppedLatest(), 2u);
    EXPECT_EQ(Drain(queue), (std::vector<std::string>{"f:1+2+3", "c:1"}));
}

TEST(RelayQueueTest, MessagesPastTheBoundAllGoUntilASnapshotComes) {
    CRelayQueue queue(30);
    queue.PushLatest(Item("d", "a"));
    queue.PushMessage(Item("f", "1"));
    queue.PushMessage(Item("f", "2"));
    queue.PushMessage(Item("f", "3"));
    EXPECT_FALSE(queue.AwaitsSnapshot());
    // The fourth does not fit even without the drawing: every waiting message goes with it.
    queue.PushMessage(Item("f", "4"));
    EXPECT_TRUE(queue.AwaitsSnapshot());
    queue.PushMessage(Item("f", "5"));
    EXPECT_EQ(queue.DroppedMessages(), 5u);
    EXPECT_EQ(queue.Bytes(), 0u);

    queue.PushSnapshot(Item("f", "snap5"));
    queue.PushMessage(Item("f", "6"));
    EXPECT_FALSE(queue.AwaitsSnapshot());
    EXPECT_EQ(Drain(queue), (std::vector<std::string>{"f:snap5+6"}));
}

TEST(RelayQueueTest, ASnapshotReplacesTheMessagesWaitingOnItsChannelAndGoesWhateverItsSize) {
    CRelayQueue queue(30);
    queue.PushMessage(Item("f", "1"));
    queue.PushMessage(Item("g", "1"));
    queue.PushLatest(Item("d", "a"));
    queue.PushSnapshot({CRelayQueue::Kind::Message, "f", std::string(40, 's'), ""});
    const std::vector<std::string> taken = Drain(queue);
    EXPECT_EQ(taken, (std::vector<std::string>{"g:1", "f:" + std::string(40, 's')}));
}

TEST(RelayQueueTest, MessagesGoTogetherOnlyWhenNothingElseStandsBetweenThemAndWithinTheBatch) {
    CRelayQueue queue(4 * CRelayQueue::kBatchBytes);
    queue.PushMessage(Item("f", "1"));
    queue.PushLatest(Item("d", "x"));
    queue.PushMessage(Item("f", "2"));
    queue.PushMessage({CRelayQueue::Kind::Message, "f", std::string(CRelayQueue::kBatchBytes, 'b'), ""});
    queue.PushMessage(Item("f", "3"));
    queue.PushMessage(Item("g", "1"));
    EXPECT_EQ(Drain(queue),
              (std::vector<std::string>{"f:1", "d:x", "f:2",
                                        "f:" + std::string(CRelayQueue::kBatchBytes, 'b'), "f:3", "g:1"}));
}

} // namespace
