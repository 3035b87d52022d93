// What waits to be published to the relay, bounded in bytes, the newest value of a channel kept.
#include "web/RelayQueue.h"

#include <algorithm>

namespace {

// Append() adds this figure and removal subtracts it, so it must be taken while the item's strings
// are whole, before a move or a join.
std::size_t SizeOf(const CRelayQueue::Item& item) {
    return item.body.size() + item.channel.size() + item.type.size();
}

} // namespace

CRelayQueue::CRelayQueue(std::size_t maxBytes) : m_maxBytes(maxBytes) {}

void CRelayQueue::Append(Item item) {
    m_bytes += SizeOf(item);
    m_items.push_back(std::move(item));
}

void CRelayQueue::Erase(std::deque<Item>::iterator at) {
    m_bytes -= SizeOf(*at);
    m_items.erase(at);
}

// With a bound of 100, 90 bytes waiting and 30 to come, dropping a latest value of 40 leaves 50,
// and 80 fits. Latest values dropped before a false answer stay dropped.
bool CRelayQueue::MakeRoom(std::size_t bytes) {
    while (m_bytes + bytes > m_maxBytes) {
        const auto oldest = std::find_if(m_items.begin(), m_items.end(),
                                         [](const Item& item) { return item.kind == Kind::Latest; });
        if (oldest == m_items.end()) {
            return false;
        }
        Erase(oldest);
        ++m_droppedLatest;
    }
    return true;
}

std::size_t CRelayQueue::EraseMessages(const std::string* channel) {
    std::size_t erased = 0;
    for (auto at = m_items.begin(); at != m_items.end();) {
        if (at->kind == Kind::Message && (!channel || at->channel == *channel)) {
            m_bytes -= SizeOf(*at);
            at = m_items.erase(at);
            ++erased;
        } else {
            ++at;
        }
    }
    return erased;
}

void CRelayQueue::PushMessage(Item item) {
    item.kind = Kind::Message;
    if (m_awaitsSnapshot) {
        ++m_droppedMessages;
    } else if (MakeRoom(SizeOf(item))) {
        Append(std::move(item));
    } else {
        // The one added is the message being refused: with 12 waiting, 13 are counted. Latest
        // values are not touched here.
        m_droppedMessages += EraseMessages(nullptr) + 1;
        m_awaitsSnapshot = true;
    }
}

void CRelayQueue::PushSnapshot(Item item) {
    item.kind = Kind::Message;
    EraseMessages(&item.channel);
    m_awaitsSnapshot = false;
    // A snapshot larger than the bound still goes: without it the readers could not resync.
    MakeRoom(SizeOf(item));
    Append(std::move(item));
}

void CRelayQueue::PushLatest(Item item) {
    item.kind = Kind::Latest;
    const auto same = std::find_if(m_items.begin(), m_items.end(), [&](const Item& queued) {
        return queued.kind == Kind::Latest && queued.channel == item.channel;
    });
    if (same != m_items.end()) {
        // Removed first, so that its bytes count as room for the new value, which goes to the back
        // of the queue rather than into the old place.
        Erase(same);
        ++m_droppedLatest;
    }
    if (MakeRoom(SizeOf(item))) {
        Append(std::move(item));
    } else {
        ++m_droppedLatest;
    }
}

std::optional<CRelayQueue::Item> CRelayQueue::Take() {
    if (m_items.empty()) {
        return std::nullopt;
    }
    Item item = std::move(m_items.front());
    m_items.pop_front();
    m_bytes -= SizeOf(item);
    // Joining stops at the first item of another kind or channel, which keeps the order. Bodies of
    // 200 and 40 KiB go together; a further 20 KiB would pass 256 KiB and waits for the next call.
    // The first item is taken whatever its size, and its type stands for all.
    while (item.kind == Kind::Message && !m_items.empty() && m_items.front().kind == Kind::Message &&
           m_items.front().channel == item.channel &&
           item.body.size() + m_items.front().body.size() < kBatchBytes) {
        m_bytes -= SizeOf(m_items.front());
        item.body += '\n';
        item.body += m_items.front().body;
        m_items.pop_front();
    }
    return item;
}
