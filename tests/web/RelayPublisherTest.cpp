// The relay publisher against a small relay of the test's own on loopback: a real HTTP server
// that records each post and answers with the status the test sets, as nchan would.
#include "web/RelayPublisher.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include "support/QtWait.h"

namespace {

// Runs in the test's own thread, so it reads and answers only while WaitForEvents lets the event
// loop turn. A test may therefore change status or subscribers between two waits without any lock.
class TestRelay : public QObject {
public:
    struct Post {
        QByteArray path;
        QByteArray token;
        QByteArray type;
        QByteArray body;
    };

    TestRelay() {
        // No port is named, so the system picks a free one, which Url then reads back.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several connections, so all those pending are taken at each
            // call.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
            }
        });
    }

    QUrl Url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/pub").arg(m_server.serverPort())); }

    // What the relay answers from now on, and how many subscribers it counts.
    int status = 201;
    int subscribers = 1;
    // Holds only the posts answered with a 2xx status. The others are merely counted in refused,
    // so a post that is tried five times and then accepted appears here once.
    std::vector<Post> posts;
    int refused = 0;

private:
    // TCP gives no message borders: a call may bring half a request or more than one. Bytes are
    // gathered per socket, and the loop answers each complete request until what remains is only
    // part of one.
    void Read(QTcpSocket* socket) {
        QByteArray& pending = m_pending[socket];
        pending += socket->readAll();
        for (;;) {
            const qsizetype headEnd = pending.indexOf("\r\n\r\n");
            if (headEnd < 0) {
                return;
            }
            // Splitting at the line feed leaves a carriage return at the end of each line; trimmed
            // takes it off the header values below.
            const QList<QByteArray> lines = pending.left(headEnd).split('\n');
            Post post;
            qsizetype length = 0;
            // The second word of the request line, with its query: "POST /pub/feed HTTP/1.1" gives
            // /pub/feed.
            post.path = lines.front().split(' ').value(1);
            for (const QByteArray& line : lines.mid(1)) {
                const qsizetype colon = line.indexOf(':');
                const QByteArray name = line.left(colon).trimmed().toLower();
                const QByteArray value = line.mid(colon + 1).trimmed();
                if (name == "content-length") {
                    length = value.toLongLong();
                } else if (name == "x-brevane-token") {
                    post.token = value;
                } else if (name == "content-type") {
                    post.type = value;
                }
            }
            // The 4 is the blank line's two CR LF pairs. With the head ending at 50 and a length
            // of 10, 64 bytes are needed; with fewer, nothing is removed and the head is parsed
            // again when more arrive.
            if (pending.size() < headEnd + 4 + length) {
                return;
            }
            post.body = pending.mid(headEnd + 4, length);
            // Removes exactly this request, so that the next one, if it has begun to arrive,
            // starts at the front of the buffer.
            pending.remove(0, headEnd + 4 + length);
            const QByteArray answer = "{\"subscribers\": " + QByteArray::number(subscribers) + "}";
            if (status >= 200 && status < 300) {
                posts.push_back(post);
            } else {
                ++refused;
            }
            socket->write("HTTP/1.1 " + QByteArray::number(status) +
                          " Status\r\nContent-Type: application/json\r\n"
                          "Content-Length: " +
                          QByteArray::number(answer.size()) + "\r\n\r\n" + answer);
        }
    }

    QTcpServer m_server;
    std::map<QTcpSocket*, QByteArray> m_pending;
};

// The waits between tries are 20 to 50 milliseconds, so that a test sees several retries within a
// single wait.
CRelayPublisher::Options OptionsFor(const TestRelay& relay) {
    CRelayPublisher::Options options;
    options.url = relay.Url();
    options.token = "s3cret";
    options.retryMs = 20;
    options.retryMaxMs = 50;
    return options;
}

std::vector<QByteArray> Paths(const TestRelay& relay) {
    std::vector<QByteArray> paths;
    for (const TestRelay::Post& post : relay.posts) {
        paths.push_back(post.path + " " + post.body);
    }
    return paths;
}

TEST(RelayPublisherTest, PostsEachItemOnceInOrderWithTheTokenAndCountsSubscribers) {
    TestRelay relay;
    relay.subscribers = 3;
    CRelayPublisher publisher(OptionsFor(relay));
    QSignalSpy counted(&publisher, &CRelayPublisher::subscribersCounted);
    publisher.PublishMessage("feed", "m1", "application/json");
    publisher.PublishLatest("display?size=640x400", "d1", "application/octet-stream");
    publisher.PublishMessage("feed", "m2", "application/json");
    ASSERT_TRUE(WaitForEvents([&] { return relay.posts.size() == 3; }));
    // Messages and a latest value share one order. The display's post in the middle also keeps m1
    // and m2 from being joined into one body.
    EXPECT_EQ(Paths(relay),
              (std::vector<QByteArray>{"/pub/feed m1", "/pub/display?size=640x400 d1", "/pub/feed m2"}));
    for (const TestRelay::Post& post : relay.posts) {
        EXPECT_EQ(post.token, "s3cret");
    }
    EXPECT_EQ(relay.posts[1].type, "application/octet-stream");
    // Only a drawing's answer matters: the program keeps a view while someone watches.
    ASSERT_TRUE(WaitForEvents([&] { return counted.size() == 1; }));
    // The relay answers each of the three posts with 3 subscribers, but only the display's answer
    // is passed on, under the channel's name with its query.
    EXPECT_EQ(counted.front(), (QList<QVariant>{QStringLiteral("display?size=640x400"), 3}));
    EXPECT_TRUE(publisher.Publishing());
}

TEST(RelayPublisherTest, ARefusingRelayStopsPublishingAndResumesWithNothingLost) {
    TestRelay relay;
    relay.status = 403;
    CRelayPublisher publisher(OptionsFor(relay));
    QSignalSpy status(&publisher, &CRelayPublisher::statusChanged);
    publisher.PublishMessage("feed", "m1", "application/json");
    ASSERT_TRUE(WaitForEvents([&] { return !publisher.Publishing(); }));
    // The word "Status" is the reason phrase that TestRelay writes after its number.
    EXPECT_EQ(publisher.Problem(), "the relay answered 403 Status (token or address refused)");
    publisher.PublishMessage("feed", "m2", "application/json");
    // Tried again and again while refused, logged once.
    ASSERT_TRUE(WaitForEvents([&] { return relay.refused >= 3; }));
    // At least three refusals but one signal: statusChanged tells of a change, not of each failed
    // try. The return to publishing makes it two at the end.
    EXPECT_EQ(status.size(), 1);
    relay.status = 201;
    ASSERT_TRUE(WaitForEvents([&] { return relay.posts.size() == 2; }));
    // Two posts and not one joined body: m1 was already being tried when m2 came, so m2 waited by
    // itself.
    EXPECT_EQ(Paths(relay), (std::vector<QByteArray>{"/pub/feed m1", "/pub/feed m2"}));
    EXPECT_TRUE(publisher.Publishing());
    EXPECT_EQ(status.size(), 2);
}

// An item's size counts its channel, body and type: "feed", "message0" and "application/json" make
// 4 + 8 + 16 = 28 bytes. Three take 84 of the 100, and a fourth would need 112.
CRelayPublisher::Options SmallQueue(const TestRelay& relay) {
    CRelayPublisher::Options options = OptionsFor(relay);
    // About three messages.
    options.maxQueuedBytes = 100;
    return options;
}

TEST(RelayPublisherTest, MessagesDroppedWhileTheRelayWasDownAskForASnapshotOnceItAnswers) {
    TestRelay relay;
    relay.status = 503;
    CRelayPublisher publisher(SmallQueue(relay));
    QSignalSpy wanted(&publisher, &CRelayPublisher::snapshotWanted);
    // Waiting for the first failure makes sure that this message has left the queue and is being
    // retried. It is therefore not dropped with those that overflow the queue next, and arrives
    // first in the end.
    publisher.PublishMessage("feed", "held", "application/json");
    ASSERT_TRUE(WaitForEvents([&] { return !publisher.Publishing(); }));
    for (int n = 0; n < 20; ++n) {
        publisher.PublishMessage("feed", "message" + QByteArray::number(n), "application/json");
    }
    // 200 milliseconds leave room for several retries, each of them still answered 503.
    EXPECT_FALSE(WaitForEvents([&] { return !wanted.isEmpty(); }, std::chrono::milliseconds(200)))
        << "asked while the relay could not take it";
    relay.status = 201;
    ASSERT_TRUE(WaitForEvents([&] { return wanted.size() == 1; }));
    // The snapshot must come before "after": messages offered while the queue awaits one are
    // dropped.
    publisher.PublishSnapshot("feed", "snapshot", "application/json");
    publisher.PublishMessage("feed", "after", "application/json");
    ASSERT_TRUE(
        WaitForEvents([&] { return !relay.posts.empty() && relay.posts.back().body.endsWith("after"); }));
    // The message held while the relay was down, then the snapshot and what followed it (taken
    // together when they waited side by side).
    QByteArray told;
    for (const TestRelay::Post& post : relay.posts) {
        // Posts are joined with a line feed, the same mark the queue puts between messages it
        // sends together. The text is thus the same whether "snapshot" and "after" came in one
        // post or two.
        told += (told.isEmpty() ? "" : "\n") + post.body;
    }
    EXPECT_EQ(told, "held\nsnapshot\nafter");
    EXPECT_EQ(wanted.size(), 1);
}

TEST(RelayPublisherTest, ARelayThatAnswersButCannotKeepUpGetsASnapshotAtOnce) {
    TestRelay relay;
    CRelayPublisher publisher(SmallQueue(relay));
    QSignalSpy wanted(&publisher, &CRelayPublisher::snapshotWanted);
    // The loop gives the event loop no turn, so no answer can arrive between two messages, and
    // twenty of them overflow the small queue although the relay is accepting.
    for (int n = 0; n < 20; ++n) {
        publisher.PublishMessage("feed", "message" + QByteArray::number(n), "application/json");
    }
    EXPECT_TRUE(WaitForEvents([&] { return wanted.size() == 1; }));
}

TEST(RelayPublisherTest, ARelayThatCannotBeReachedIsSaidSo) {
    TestRelay relay;
    CRelayPublisher::Options options = OptionsFor(relay);
    // Replaces the test relay's address by a port where nothing is expected to listen: the failure
    // is one of connecting, with no HTTP status to report.
    options.url = QUrl(QStringLiteral("http://127.0.0.1:1/pub"));
    CRelayPublisher publisher(options);
    publisher.PublishMessage("feed", "m1", "application/json");
    ASSERT_TRUE(WaitForEvents([&] { return !publisher.Publishing(); }));
    EXPECT_FALSE(publisher.Problem().isEmpty());
}

} // namespace
