#pragma once

#include <deque>
#include <vector>

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>

class CLiveClient;

// Hands drawings to pages a few at a time, one slice per turn of the event loop, so that a
// received line never waits behind a drawing's trip to hundreds of pages: the window's own work
// goes on between slices. Each page gets its drawings in the order they were queued.
class CPageDelivery : public QObject {
    Q_OBJECT

public:
    static constexpr int kPagesPerTurn = 16;

    explicit CPageDelivery(QObject* parent = nullptr);

    void Queue(const QByteArray& drawing, const std::vector<CLiveClient*>& pages);
    bool Idle() const { return m_waiting.empty(); }

private:
    struct Delivery {
        QByteArray drawing;
        QPointer<CLiveClient> page;
    };

    void SendSlice();

    std::deque<Delivery> m_waiting;
    QTimer m_turn;
};
