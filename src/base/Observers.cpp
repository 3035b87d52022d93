// Subscriptions that undo themselves when they go.
#include "base/Observers.h"

// The moves and Cancel take the function out with std::exchange and leave the source empty, so
// just one object can still run it.
CSubscription::CSubscription(std::function<void()> cancel) : m_cancel(std::move(cancel)) {}

CSubscription::CSubscription(CSubscription&& other) noexcept : m_cancel(std::exchange(other.m_cancel, {})) {}

CSubscription& CSubscription::operator=(CSubscription&& other) noexcept {
    if (this != &other) {
        Cancel();
        m_cancel = std::exchange(other.m_cancel, {});
    }
    return *this;
}

CSubscription::~CSubscription() {
    Cancel();
}

void CSubscription::Cancel() {
    // Emptied before the call, so a nested Cancel finds nothing.
    if (const std::function<void()> cancel = std::exchange(m_cancel, {})) {
        cancel();
    }
}
