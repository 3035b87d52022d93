#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThread>
#include <QUrl>

#include "web/RelayQueue.h"

class CRelayWorker;

// Publishes each change once to a relay (nginx with nchan), which hands it to every subscriber:
// an HTTP POST per item to the relay's publisher location followed by the item's channel, with
// the token in a header, over one kept-alive connection (HTTPS checks the relay's certificate
// against the system's store). The posts run on a thread of their own from a bounded queue
// (RelayQueue.h), so a relay that is slow, down or refusing never holds up the caller: an item is
// retried until the relay takes it, the queue meanwhile keeping what it can.
//
// Threads: construct, Publish*, the accessors and the destructor on the owner's thread (the
// user-interface thread); the signals come on that thread too. Posting happens on the publisher's
// own thread, which touches only the queue (under its lock) and its own objects.
class CRelayPublisher : public QObject {
    Q_OBJECT

public:
    struct Options {
        // The publisher location; a channel's address is this, "/", the channel.
        QUrl url;
        QByteArray token;
        std::size_t maxQueuedBytes = 8 * 1024 * 1024;
        // A refused or failed post is tried again after this, doubling up to retryMaxMs.
        int retryMs = 500;
        int retryMaxMs = 10000;
    };
    static constexpr const char* kTokenHeader = "X-Brevane-Token";
    // At most one post starts in this time.
    static constexpr int kPostGapMs = 5;

    explicit CRelayPublisher(Options options, QObject* parent = nullptr);
    ~CRelayPublisher() override;

    void PublishMessage(const std::string& channel, QByteArray body, QByteArray type);
    void PublishSnapshot(const std::string& channel, QByteArray body, QByteArray type);
    void PublishLatest(const std::string& channel, QByteArray body, QByteArray type);

    // Whether the last post went through (true until the first fails).
    bool Publishing() const { return m_publishing; }
    // Why publishing stopped, while it is stopped.
    QString Problem() const { return m_problem; }
    QString Address() const;

signals:
    // Publishing stopped or resumed.
    void statusChanged();
    // Feed messages were dropped (and the relay answers): a snapshot lets the readers resync.
    void snapshotWanted();
    // What the relay answered a post on that channel: how many subscribers it has.
    void subscribersCounted(const QString& channel, int subscribers);

private:
    friend class CRelayWorker;
    // On the publisher's thread: the next item, or none.
    std::optional<CRelayQueue::Item> Take();
    void Push(void (CRelayQueue::*push)(CRelayQueue::Item), const std::string& channel, QByteArray body,
              QByteArray type);
    void Wake();
    void OnPosted();
    // Asks for a snapshot when messages were dropped and none was asked for since.
    void AskSnapshot();
    void OnFailed(const QString& problem);

    Options m_options;
    std::mutex m_lock;
    CRelayQueue m_queue;
    std::atomic<bool> m_wakePending{false};
    std::uint64_t m_toldDroppedMessages = 0;
    bool m_publishing = true;
    bool m_snapshotAsked = false;
    QString m_problem;
    QThread m_thread;
    CRelayWorker* m_worker = nullptr;
};
