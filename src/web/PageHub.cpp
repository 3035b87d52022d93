// The pages' and feed readers' connections on a thread of their own: drawings and messages handed over once.
#include "web/PageHub.h"

#include <unordered_map>
#include <vector>

#include <QTimer>

#include "base/Clock.h"
#include "platform/ThreadPriority.h"
#include "web/LiveClient.h"

// The hub's side: every connection, written only here.
class CPageHub::Worker : public QObject {
public:
    Worker(CPageHub& hub, const CWebLimits& limits, QString greeting)
        : m_hub(hub), m_limits(limits), m_greeting(std::move(greeting)) {
        m_watch.setInterval(m_limits.watchMs);
        connect(&m_watch, &QTimer::timeout, this, &Worker::Watch);
    }

    void AddPage(CUpgradedSocket connection, int view) {
        CLiveClient* page = Take(std::move(connection), m_limits);
        m_viewOf[page] = view;
        ViewPages& pages = m_views[view];
        pages.pages.push_back(page);
        if (!m_greeting.isEmpty()) {
            page->SendText(m_greeting);
        }
        if (!pages.newest.isEmpty()) {
            page->OfferDrawing(pages.newest);
        }
        Settle(page);
    }

    void TakeDrawings() {
        std::map<int, QByteArray> drawings;
        {
            const std::lock_guard<std::mutex> lock(m_hub.m_lock);
            drawings.swap(m_hub.m_drawings);
            m_hub.m_drawingsAsked = false;
        }
        for (auto& [view, drawing] : drawings) {
            ViewPages& pages = m_views[view];
            pages.newest = std::move(drawing);
            for (CLiveClient* page : pages.pages) {
                page->OfferDrawing(pages.newest);
            }
        }
        CountWaiting();
    }

    void TakeFeed() {
        std::deque<FeedItem> feed;
        {
            const std::lock_guard<std::mutex> lock(m_hub.m_lock);
            feed.swap(m_hub.m_feed);
            m_hub.m_feedAsked = false;
        }
        for (FeedItem& item : feed) {
            if (item.reader) {
                AddReader(std::move(*item.reader), item.text);
                continue;
            }
            // A reader dropped on the way leaves the list: walk a copy.
            const std::vector<CLiveClient*> readers = m_readers;
            for (CLiveClient* reader : readers) {
                reader->SendText(item.text);
            }
        }
        CountWaiting();
    }

    void Forget(int view) {
        const auto found = m_views.find(view);
        if (found != m_views.end() && found->second.pages.empty()) {
            m_views.erase(found);
        }
    }

private:
    struct ViewPages {
        std::vector<CLiveClient*> pages;
        QByteArray newest;
    };

    CLiveClient* Take(CUpgradedSocket connection, const CWebLimits& limits) {
        m_drops.Flush(MonotonicMs());
        auto* client = new CLiveClient(std::move(connection), limits, m_drops, this);
        connect(client, &CLiveClient::closed, this, &Worker::Remove);
        m_watch.start();
        return client;
    }

    void AddReader(CUpgradedSocket connection, const QString& snapshot) {
        // The snapshot may be large; what waits beyond it counts as falling behind.
        CWebLimits limits = m_limits;
        limits.maxQueuedBytes += snapshot.size() * 3;
        CLiveClient* reader = Take(std::move(connection), limits);
        m_readers.push_back(reader);
        reader->SendText(snapshot);
        Settle(reader);
    }

    // A connection that ended before it came here is let go at once.
    void Settle(CLiveClient* client) {
        if (!client->IsOpen()) {
            Remove(client);
        }
    }

    void Remove(CLiveClient* client) {
        const auto page = m_viewOf.find(client);
        if (page != m_viewOf.end()) {
            const int view = page->second;
            m_viewOf.erase(page);
            std::erase(m_views[view].pages, client);
            emit m_hub.pageLeft(view);
        } else if (std::erase(m_readers, client) > 0) {
            emit m_hub.readerLeft();
        }
        client->deleteLater();
    }

    void Watch() {
        m_drops.Flush(MonotonicMs());
        for (auto& [view, pages] : m_views) {
            // A page dropped on the way leaves the list: walk a copy.
            const std::vector<CLiveClient*> watched = pages.pages;
            for (CLiveClient* page : watched) {
                page->Watch();
                // The greeting again: a page that hears nothing for long knows its connection is gone.
                page->SendText(m_greeting);
            }
        }
        const std::vector<CLiveClient*> readers = m_readers;
        for (CLiveClient* reader : readers) {
            reader->Watch();
        }
        CountWaiting();
    }

    void CountWaiting() {
        qint64 waiting = 0;
        for (const auto& [client, view] : m_viewOf) {
            waiting += client->Waiting();
        }
        for (const CLiveClient* reader : m_readers) {
            waiting += reader->Waiting();
        }
        m_hub.m_bytesWaiting.store(waiting, std::memory_order_relaxed);
    }

    CPageHub& m_hub;
    CWebLimits m_limits;
    // Anyone can open pages and let them fall behind: a few lines a minute say so.
    CThrottledLog m_drops{"pages and readers disconnected"};
    QString m_greeting;
    std::map<int, ViewPages> m_views;
    std::unordered_map<CLiveClient*, int> m_viewOf;
    std::vector<CLiveClient*> m_readers;
    QTimer m_watch{this};
};

CPageHub::CPageHub(const CWebLimits& limits, QString greeting, QObject* parent)
    : QObject(parent), m_worker(new Worker(*this, limits, std::move(greeting))) {
    m_thread.setObjectName("live connections");
    m_worker->moveToThread(&m_thread);
    // The window's lines come first; a page that waits a moment skips to the newest drawing.
    connect(&m_thread, &QThread::started, m_worker, [] { YieldToOtherThreads(); });
    m_thread.start();
}

CPageHub::~CPageHub() {
    // Runs after whatever was handed over before, so every connection is the worker's to close.
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker] { delete worker; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void CPageHub::AddPage(CUpgradedSocket connection, int view) {
    connection.MoveToThread(&m_thread);
    QMetaObject::invokeMethod(
        m_worker,
        [worker = m_worker, tcp = connection.tcp.release(), socket = connection.socket.release(), view] {
            worker->AddPage({std::unique_ptr<QTcpSocket>(tcp), std::unique_ptr<QWebSocket>(socket)}, view);
        },
        Qt::QueuedConnection);
}

void CPageHub::AddReader(CUpgradedSocket connection, const QString& snapshot) {
    connection.MoveToThread(&m_thread);
    PostFeed({snapshot, std::move(connection)});
}

void CPageHub::PostMessage(const QString& message) {
    PostFeed({message, std::nullopt});
}

void CPageHub::PostFeed(FeedItem item) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_feed.push_back(std::move(item));
    if (!std::exchange(m_feedAsked, true)) {
        QMetaObject::invokeMethod(m_worker, &Worker::TakeFeed, Qt::QueuedConnection);
    }
}

void CPageHub::PostDrawing(int view, const QByteArray& drawing) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_drawings[view] = drawing;
    if (!std::exchange(m_drawingsAsked, true)) {
        QMetaObject::invokeMethod(m_worker, &Worker::TakeDrawings, Qt::QueuedConnection);
    }
}

void CPageHub::ForgetView(int view) {
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, view] { worker->Forget(view); }, Qt::QueuedConnection);
}
