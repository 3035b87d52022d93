#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

// What waits to be published to the relay, bounded in bytes so that a relay that is slow or down
// never grows the program's memory. Two kinds of item: a message of the results feed, which a
// reader needs every one of, and a latest value (a view's drawing, the feed's snapshot), of which
// only the newest of its channel matters. A latest value replaces the one its channel has waiting;
// past the bound the oldest latest values go first. When messages alone are past the bound, every
// waiting message goes and later ones are refused until a snapshot comes: the readers resync from
// it, so nothing is lost unsaid. Messages of one channel waiting one behind the other are taken
// together, a line each, so that a relay slower to answer than the feed is to change still keeps
// up. A value: not shared between threads by itself.
class CRelayQueue {
public:
    enum class Kind {
        Message,
        Latest,
    };
    struct Item {
        Kind kind = Kind::Message;
        // Where it goes on the relay: "feed", "snapshot", "display?size=1280x800", ...
        std::string channel;
        std::string body;
        std::string type;
    };

    // Messages taken together stop growing past this; a larger one still goes alone.
    static constexpr std::size_t kBatchBytes = 256 * 1024;

    explicit CRelayQueue(std::size_t maxBytes);

    void PushMessage(Item item);
    // A message that replaces everything the readers were told: the messages waiting before it go.
    void PushSnapshot(Item item);
    void PushLatest(Item item);
    // The oldest item, with the messages of its channel that follow it when it is a message.
    std::optional<Item> Take();

    bool Empty() const { return m_items.empty(); }
    std::size_t Bytes() const { return m_bytes; }
    // Messages were dropped and no snapshot came since.
    bool AwaitsSnapshot() const { return m_awaitsSnapshot; }
    std::uint64_t DroppedMessages() const { return m_droppedMessages; }
    std::uint64_t DroppedLatest() const { return m_droppedLatest; }

private:
    void Append(Item item);
    void Erase(std::deque<Item>::iterator at);
    // The waiting messages of that channel, or of every channel; how many went.
    std::size_t EraseMessages(const std::string* channel);
    // Drops the oldest latest values until `bytes` more fit; false when they still do not.
    bool MakeRoom(std::size_t bytes);

    std::size_t m_maxBytes;
    std::deque<Item> m_items;
    std::size_t m_bytes = 0;
    bool m_awaitsSnapshot = false;
    std::uint64_t m_droppedMessages = 0;
    std::uint64_t m_droppedLatest = 0;
};
