// Publishes each change once to a relay, on a thread of its own, retried until the relay takes it.
#include "web/RelayPublisher.h"

#include <optional>

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "base/Windows1252.h"
#include "config/Log.h"

// Lives on the publisher's thread: takes the next item, posts it, and holds it until the relay has
// taken it, so items go in order and none is lost on the way.
class CRelayWorker : public QObject {
    Q_OBJECT

public:
    CRelayWorker(CRelayPublisher& publisher, const CRelayPublisher::Options& options)
        : m_publisher(publisher), m_options(options), m_retryMs(options.retryMs) {}

    // Queued from the owner's thread whenever something was pushed.
    void Wake() {
        // Cleared before the queue is looked at: a push after this line queues another Wake(), and
        // one before it already has its item in the queue. Cleared after Next(), a push in between
        // could go unnoticed.
        m_publisher.m_wakePending = false;
        // While a post, a retry or the gap between posts is under way, Posted() reaches Next() in
        // the end and finds the new item there, so only one post is ever out.
        if (!m_busy) {
            Next();
        }
    }

private:
    void Next() {
        if (!m_held) {
            m_held = m_publisher.Take();
        }
        if (!m_held) {
            m_busy = false;
            return;
        }
        m_busy = true;
        Post(*m_held);
    }

    QNetworkAccessManager& Network() {
        // Made here so that it belongs to this thread.
        if (!m_network) {
            m_network = new QNetworkAccessManager(this);
        }
        return *m_network;
    }

    void Post(const CRelayQueue::Item& item) {
        m_sincePost.start();
        // The base's trailing slash is stripped before one is added: a base ending in /pub or in
        // /pub/ gives /pub/feed for the channel "feed".
        QNetworkRequest request(QUrl(m_options.url.toString(QUrl::StripTrailingSlash) + '/' +
                                     QString::fromStdString(item.channel)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray::fromStdString(item.type));
        request.setRawHeader("Accept", "application/json");
        request.setRawHeader(CRelayPublisher::kTokenHeader, m_options.token);
        // In milliseconds. A relay that accepts the connection and then stays silent ends as an
        // error, so Done() runs and the item is retried instead of m_busy staying set with nothing
        // moving.
        request.setTransferTimeout(10000);
        QNetworkReply* reply = Network().post(request, QByteArray::fromStdString(item.body));
        connect(reply, &QNetworkReply::finished, this, [this, reply] { Done(reply); });
    }

    void Done(QNetworkReply* reply) {
        reply->deleteLater();
        // Zero when no HTTP answer came, which tells a relay that refused the post from one that
        // was not reached.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) {
            Posted(reply->readAll());
            return;
        }
        QString problem;
        if (status != 0) {
            problem = QStringLiteral("the relay answered %1 %2")
                          .arg(status)
                          .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
            if (status == 401 || status == 403) {
                problem += QStringLiteral(" (token or address refused)");
            }
        } else if (reply->error() == QNetworkReply::SslHandshakeFailedError) {
            problem = QStringLiteral("the relay's certificate was refused: ") + reply->errorString();
        } else {
            problem = reply->errorString();
        }
        QMetaObject::invokeMethod(&m_publisher,
                                  [publisher = &m_publisher, problem] { publisher->OnFailed(problem); });
        // The item is still in m_held, since only Posted() empties it, and m_busy keeps Wake()
        // from starting a second post during the wait.
        QTimer::singleShot(m_retryMs, this, [this] { Post(*m_held); });
        // Doubled after the timer has taken the present value: with the default options the waits
        // are 500, 1000, 2000, 4000, 8000 and then 10000 ms until a post succeeds.
        m_retryMs = std::min(m_retryMs * 2, m_options.retryMaxMs);
    }

    void Posted(const QByteArray& answer) {
        m_retryMs = m_options.retryMs;
        // Moved out and m_held emptied before Next() runs, because Next() takes from the queue
        // only when nothing is held.
        const CRelayQueue::Item item = std::move(*m_held);
        m_held.reset();
        CRelayPublisher* publisher = &m_publisher;
        if (item.kind == CRelayQueue::Kind::Latest) {
            // An answer that is not JSON, or has no number under this name, gives a value that is
            // not a double, and no count is told.
            const QJsonValue subscribers = QJsonDocument::fromJson(answer).object().value("subscribers");
            if (subscribers.isDouble()) {
                QMetaObject::invokeMethod(
                    publisher,
                    [publisher, channel = QString::fromStdString(item.channel), count = subscribers.toInt()] {
                        emit publisher->subscribersCounted(channel, count);
                    });
            }
        }
        QMetaObject::invokeMethod(publisher, [publisher] { publisher->OnPosted(); });
        // Posts far apart enough that what comes meanwhile goes together: at 1,000 lines a second
        // a post per line would cost the program more than the lines themselves.
        const qint64 wait = CRelayPublisher::kPostGapMs - m_sincePost.elapsed();
        // An answer 2 ms after the post began leaves 3 ms to wait; one after 8 ms gives -3 and the
        // next post starts at once. m_busy stays set through the wait, so a Wake() cannot cut it
        // short.
        if (wait > 0) {
            QTimer::singleShot(static_cast<int>(wait), this, [this] { Next(); });
        } else {
            Next();
        }
    }

    CRelayPublisher& m_publisher;
    CRelayPublisher::Options m_options;
    QNetworkAccessManager* m_network = nullptr;
    // Already out of the queue, so its bytes no longer count against the bound and the queue's
    // dropping cannot reach it.
    std::optional<CRelayQueue::Item> m_held;
    bool m_busy = false;
    int m_retryMs;
    QElapsedTimer m_sincePost;
};

CRelayPublisher::CRelayPublisher(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_queue(m_options.maxQueuedBytes) {
    m_thread.setObjectName(QStringLiteral("relay publisher"));
    m_worker = new CRelayWorker(*this, m_options);
    m_worker->moveToThread(&m_thread);
    // The worker is deleted as its thread ends, and the network manager, its child, goes with it.
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
    WriteLog(0, "Relay: publishing to %s", Address().toUtf8().constData());
}

CRelayPublisher::~CRelayPublisher() {
    // The thread has to end before the members go, as the worker uses the queue and its lock
    // through a reference. Items still waiting or held are not posted.
    m_thread.quit();
    m_thread.wait();
}

QString CRelayPublisher::Address() const {
    return m_options.url.toString(QUrl::RemoveUserInfo | QUrl::StripTrailingSlash);
}

std::optional<CRelayQueue::Item> CRelayPublisher::Take() {
    const std::lock_guard lock(m_lock);
    return m_queue.Take();
}

void CRelayPublisher::Push(void (CRelayQueue::*push)(CRelayQueue::Item), const std::string& channel,
                           QByteArray body, QByteArray type) {
    bool dropping = false;
    {
        const std::lock_guard lock(m_lock);
        const bool awaited = m_queue.AwaitsSnapshot();
        (m_queue.*push)({CRelayQueue::Kind::Message, channel, body.toStdString(), type.toStdString()});
        // True only for the push that overflowed the queue, not for those refused after it, so the
        // log gets one line for each such stretch.
        dropping = !awaited && m_queue.AwaitsSnapshot();
    }
    if (dropping) {
        WriteLog(0,
                 "Relay: %s has not taken the results feed for too long: its messages are dropped until "
                 "it answers again, then a snapshot lets the readers catch up",
                 Address().toUtf8().constData());
        // A relay that answers but cannot keep up gets the snapshot at once; one that is down
        // when it answers again. Asked on the next turn: the caller may be telling a change.
        if (m_publishing) {
            QMetaObject::invokeMethod(this, &CRelayPublisher::AskSnapshot, Qt::QueuedConnection);
        }
    }
    Wake();
}

void CRelayPublisher::PublishMessage(const std::string& channel, QByteArray body, QByteArray type) {
    Push(&CRelayQueue::PushMessage, channel, std::move(body), std::move(type));
}

void CRelayPublisher::PublishSnapshot(const std::string& channel, QByteArray body, QByteArray type) {
    // Cleared so that a later overflow can ask again.
    m_snapshotAsked = false;
    Push(&CRelayQueue::PushSnapshot, channel, std::move(body), std::move(type));
}

void CRelayPublisher::PublishLatest(const std::string& channel, QByteArray body, QByteArray type) {
    Push(&CRelayQueue::PushLatest, channel, std::move(body), std::move(type));
}

void CRelayPublisher::Wake() {
    // Only the push that finds the flag down queues a call: a hundred pushes before the worker's
    // turn cost one Wake().
    if (!m_wakePending.exchange(true)) {
        QMetaObject::invokeMethod(m_worker, &CRelayWorker::Wake, Qt::QueuedConnection);
    }
}

void CRelayPublisher::OnPosted() {
    if (!m_publishing) {
        m_publishing = true;
        m_problem.clear();
        WriteLog(0, "Relay: publishing to %s resumed", Address().toUtf8().constData());
        emit statusChanged();
    }
    AskSnapshot();
}

void CRelayPublisher::AskSnapshot() {
    bool awaitsSnapshot = false;
    {
        const std::lock_guard lock(m_lock);
        awaitsSnapshot = m_queue.AwaitsSnapshot();
    }
    // Read under the lock but acted on outside it: a slot may call PublishSnapshot() directly,
    // which takes the same lock. The flag is set before the signal for that reason too, since
    // PublishSnapshot() clears it.
    if (awaitsSnapshot && !m_snapshotAsked) {
        m_snapshotAsked = true;
        emit snapshotWanted();
    }
}

void CRelayPublisher::OnFailed(const QString& problem) {
    // Retries failing for the same reason stay quiet; a new reason is logged and signalled even
    // while publishing is already stopped.
    if (m_publishing || problem != m_problem) {
        m_publishing = false;
        m_problem = problem;
        WriteLog(0, "Relay: publishing to %s stopped: %s; the display goes on, the changes wait",
                 Address().toUtf8().constData(), Utf8ToCp1252(problem.toStdString()).c_str());
        emit statusChanged();
    }
}

#include "RelayPublisher.moc"
