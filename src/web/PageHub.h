#pragma once

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThread>

#include "web/UpgradedSocket.h"
#include "web/WebLimits.h"

// The live connections of pages and feed readers, written on a thread of their own, so that a
// drawing or a message costs the display's thread one hand-over however many connections take it.
// A page gets the newest drawing of its view whenever it can take one (CLiveClient), and a
// greeting first and every watchMs; a reader gets every message in the order posted, starting
// with its snapshot. Both are pinged every watchMs and closed when silent too long.
// Threading: the functions and the signals are the user-interface thread's; the connections live
// on the hub's thread; what passes between them goes under one lock.
class CPageHub : public QObject {
    Q_OBJECT

public:
    // `greeting` goes to each page first and every watchMs; none for a hub of readers.
    CPageHub(const CWebLimits& limits, QString greeting = {}, QObject* parent = nullptr);
    ~CPageHub() override;

    // A page of that view: the greeting, then the view's newest drawing.
    void AddPage(CUpgradedSocket connection, int view);
    // A reader: the snapshot, then every message posted from now on.
    void AddReader(CUpgradedSocket connection, const QString& snapshot);
    // The view's pages get this drawing, or a newer one.
    void PostDrawing(int view, const QByteArray& drawing);
    void PostMessage(const QString& message);
    // The view has no page left: its newest drawing is let go.
    void ForgetView(int view);

    // Bytes written to the connections and not yet sent, as counted after the last hand-over.
    qint64 BytesWaiting() const { return m_bytesWaiting.load(std::memory_order_relaxed); }

signals:
    // A page of that view, or a reader, closed or was dropped.
    void pageLeft(int view);
    void readerLeft();

private:
    class Worker;

    // What the feed's readers take, in order: a message, or a reader arriving with its snapshot.
    struct FeedItem {
        QString text;
        std::optional<CUpgradedSocket> reader;
    };

    void PostFeed(FeedItem item);

    QThread m_thread;
    Worker* m_worker;
    std::mutex m_lock;
    // Guarded by m_lock: the newest drawing of each view not yet taken, the feed not yet taken,
    // and whether the worker was asked to take them.
    std::map<int, QByteArray> m_drawings;
    bool m_drawingsAsked = false;
    std::deque<FeedItem> m_feed;
    bool m_feedAsked = false;
    std::atomic<qint64> m_bytesWaiting{0};
};
