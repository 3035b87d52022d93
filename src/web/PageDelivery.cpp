// Hands drawings to pages a few at a time, one slice per turn of the event loop.
#include "web/PageDelivery.h"

#include "web/LiveClient.h"

CPageDelivery::CPageDelivery(QObject* parent) : QObject(parent) {
    m_turn.setInterval(0);
    connect(&m_turn, &QTimer::timeout, this, &CPageDelivery::SendSlice);
}

void CPageDelivery::Queue(const QByteArray& drawing, const std::vector<CLiveClient*>& pages) {
    for (CLiveClient* page : pages) {
        m_waiting.push_back({drawing, page});
    }
    if (!m_waiting.empty()) {
        m_turn.start();
    }
}

void CPageDelivery::SendSlice() {
    for (int sent = 0; sent < kPagesPerTurn && !m_waiting.empty(); ++sent) {
        // Taken out before sending, since SendDrawing may drop the page and run the handlers of
        // its closed signal.
        const Delivery delivery = std::move(m_waiting.front());
        m_waiting.pop_front();
        // A page that left meanwhile is skipped.
        if (delivery.page) {
            delivery.page->SendDrawing(delivery.drawing);
        }
    }
    if (m_waiting.empty()) {
        m_turn.stop();
    }
}
