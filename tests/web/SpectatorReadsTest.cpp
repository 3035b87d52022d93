// The spectators' results read off the event loop, on loopback with raw sockets: while another
// program holds the day file locked, the server goes on answering everything else, each waiting
// question gets its answer when the file can be read (or a 503 once the wait is too long), and a
// request pipelined behind one never gets its answer out of order.
#include <chrono>
#include <memory>

#include <gtest/gtest.h>

#include "record/EventRecord.h"
#include "record/RecordFiles.h"
#include "record/Sqlite.h"
#include "support/WebServerFixture.h"

namespace {

using namespace std::chrono_literals;

class SpectatorReadsTest : public WebServerFixture {
protected:
    SpectatorReadsTest() {
        TagList tags;
        tags.Append("NUMBER", "42");
        tags.Append("LASTNAME", "ZYLBERSTEIN");
        tags.Append("RACE", "10KM");
        tags.Append("PASS", "1");
        EventRecordOptions options;
        options.folder = RecordFolder();
        CEventRecord record(options);
        record.OnResultListed(tags, 2);
        Start();
    }

    // Another program's lock on the day file that keeps every reader out until it goes.
    void Lock() {
        ASSERT_TRUE(m_locker.Open(TodaysRecordFile(), SqliteOpen::ReadWriteCreate));
        ASSERT_TRUE(m_locker.Execute("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; "
                                     "UPDATE results SET status = status"))
            << m_locker.Error().message;
    }
    void Unlock() { m_locker.Close(); }

    std::unique_ptr<QTcpSocket> Ask(const QByteArray& requests) {
        auto socket = Connect();
        socket->write(requests);
        return socket;
    }

    // What came on the socket until it closed, or until one whole answer came and `closed` was
    // not asked for.
    static QByteArray Answer(QTcpSocket& socket, bool closed = false,
                             std::chrono::milliseconds wait = std::chrono::seconds(5)) {
        QByteArray answer;
        WaitForEvents(
            [&] {
                answer += socket.readAll();
                return socket.state() == QAbstractSocket::UnconnectedState || (!closed && Complete(answer));
            },
            wait);
        return answer + socket.readAll();
    }

    CSqliteDb m_locker;
};

TEST_F(SpectatorReadsTest, ALockedRecordDelaysOnlyTheResultsAndTheyComeWhenItGoes) {
    Lock();
    auto results = Ask(Get("/live/results?q=zylber"));
    // The server answers other requests meanwhile: its event loop does not wait for the record.
    EXPECT_TRUE(Send(Get("/live/live.css")).answer.startsWith("HTTP/1.1 200"));
    EXPECT_TRUE(Send(Get("/api/state")).answer.startsWith("HTTP/1.1 200"));
    EXPECT_EQ(results->bytesAvailable(), 0) << "no answer while the file is locked";
    Unlock();
    const QByteArray answer = Answer(*results);
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200 OK\r\n")) << answer.toStdString();
    EXPECT_TRUE(answer.contains("\r\nETag: \"")) << answer.toStdString();
    EXPECT_TRUE(Body(answer).contains("\"number\":42")) << answer.toStdString();
    // The connection stays open for the page's next question.
    results->write(Get("/live/results"));
    EXPECT_TRUE(Answer(*results).startsWith("HTTP/1.1 200 OK\r\n"));
}

TEST_F(SpectatorReadsTest, AQuestionThatWaitsTooLongIsAnswered503AndThePageAsksAgain) {
    Lock();
    auto results = Ask(Get("/live/results"));
    const QByteArray answer = Answer(*results);
    Unlock();
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 503 Service Unavailable\r\n")) << answer.toStdString();
    EXPECT_TRUE(answer.contains("\r\nCache-Control: no-store\r\n")) << answer.toStdString();
    EXPECT_TRUE(Body(answer).contains("\"error\":\"unavailable\"")) << answer.toStdString();
    results->write(Get("/live/results"));
    EXPECT_TRUE(Answer(*results).startsWith("HTTP/1.1 200 OK\r\n"));
}

TEST_F(SpectatorReadsTest, ARequestPipelinedBehindAWaitingOneIsLeftAndTheConnectionClosedAfterIt) {
    Lock();
    auto pipelined = Ask(Get("/live/results") + Get("/live/live.css"));
    // One that goes away before its answer costs nothing.
    Ask(Get("/live/results?q=martin")).reset();
    EXPECT_TRUE(Send(Get("/live/live.css")).answer.startsWith("HTTP/1.1 200"));
    Unlock();
    const QByteArray answer = Answer(*pipelined, true);
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200 OK\r\n")) << answer.toStdString();
    EXPECT_EQ(answer.count("HTTP/1.1 "), 1) << answer.toStdString();
    EXPECT_EQ(pipelined->state(), QAbstractSocket::UnconnectedState);
    EXPECT_TRUE(Send(Get("/live/results")).answer.startsWith("HTTP/1.1 200 OK\r\n"));
}

} // namespace
