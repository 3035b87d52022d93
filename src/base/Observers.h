#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

// While it lives, one observer is told; dropping it (or Cancel) stops that at once, in the middle
// of a delivery too. It may outlive what it observes. Moves, never copies.
class CSubscription {
public:
    CSubscription() = default;
    // What the subscription undoes when it goes; called at most once.
    explicit CSubscription(std::function<void()> cancel);
    CSubscription(CSubscription&& other) noexcept;
    CSubscription& operator=(CSubscription&& other) noexcept;
    CSubscription(const CSubscription&) = delete;
    CSubscription& operator=(const CSubscription&) = delete;
    ~CSubscription();

    void Cancel();
    bool Active() const { return static_cast<bool>(m_cancel); }

private:
    std::function<void()> m_cancel;
};

// The observers of one event, told in the order they came, each through its subscription. One
// thread adds, cancels and tells (the user-interface thread for the display state's events). An
// observer may cancel any subscription, its own included, or add new ones while it is told; those
// added then hear of the next event, not this one.
template <typename... Args> class CObservers {
public:
    using Observer = std::function<void(Args...)>;

    CObservers() = default;
    CObservers(const CObservers&) = delete;
    CObservers& operator=(const CObservers&) = delete;

    [[nodiscard]] CSubscription Add(Observer observer) {
        const std::uint64_t id = ++m_list->lastId;
        m_list->entries.push_back(Entry{id, std::move(observer)});
        return CSubscription([weak = std::weak_ptr<List>(m_list), id] {
            if (const std::shared_ptr<List> list = weak.lock()) {
                list->Remove(id);
            }
        });
    }

    // An observer may drop the object that holds this list: the entries stay until the end.
    void Tell(Args... args) const {
        const std::shared_ptr<List> list = m_list;
        ++list->telling;
        const size_t count = list->entries.size();
        for (size_t i = 0; i < count; ++i) {
            if (list->entries[i].id != 0) {
                list->entries[i].observer(args...);
            }
        }
        if (--list->telling == 0) {
            list->Compact();
        }
    }

    bool Empty() const {
        for (const Entry& entry : m_list->entries) {
            if (entry.id != 0) {
                return false;
            }
        }
        return true;
    }

private:
    struct Entry {
        // 0 once cancelled.
        std::uint64_t id;
        Observer observer;
    };
    // A deque, so that an entry being called stays where it is while others are added.
    struct List {
        std::deque<Entry> entries;
        std::uint64_t lastId = 0;
        int telling = 0;

        void Remove(std::uint64_t id) {
            for (Entry& entry : entries) {
                if (entry.id == id) {
                    // Its function may be running: it goes once no delivery is under way.
                    entry.id = 0;
                }
            }
            if (telling == 0) {
                Compact();
            }
        }
        void Compact() {
            std::erase_if(entries, [](const Entry& entry) { return entry.id == 0; });
        }
    };

    std::shared_ptr<List> m_list = std::make_shared<List>();
};
