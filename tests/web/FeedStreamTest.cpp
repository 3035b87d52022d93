// The results feed on the running server: its documents and its stream to readers, parsed as any
// other program would, and the stream overlay's drawings.
#include "web/FeedStream.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "display/ScreenColours.h"
#include "support/ResultRecords.h"
#include "support/WebServerFixture.h"

namespace {

class FeedStreamTest : public WebServerFixture {
protected:
    // The checks here are expectations, so a bad answer fails the test but lets it run on: text
    // that is not JSON comes back as an empty object, and its fields then read as empty or zero.
    QJsonObject Document(const QByteArray& target) {
        const Exchange exchange = Send(Get(target));
        EXPECT_TRUE(exchange.answer.startsWith("HTTP/1.1 200")) << exchange.answer.left(200).constData();
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(Body(exchange.answer), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        return document.object();
    }

    // "<bib> <time>" of each listed item.
    static QStringList Listed(const QJsonArray& items) {
        QStringList listed;
        for (const QJsonValue& item : items) {
            const QJsonObject fields = item["fields"].toObject();
            listed << fields["NUMBER"].toString() + " " + fields["TIME"].toString();
        }
        return listed;
    }

    static QJsonObject Parsed(const QString& message) {
        return QJsonDocument::fromJson(message.toUtf8()).object();
    }
};

TEST_F(FeedStreamTest, HoldsTheListedResultsAndStreamsEachChangeInOrder) {
    Start();
    // Listed before the reader connects, so it has to arrive inside the snapshot and not as a
    // message of its own.
    source.state.OnResultLine(ResultLine(11, "00:39:00"));
    auto reader = OpenPage({}, "/api/stream");
    // Asserted because front() on an empty list would be undefined behaviour.
    ASSERT_TRUE(WaitForEvents([&] { return !reader->texts.empty(); }));
    const QJsonObject snapshot = Parsed(reader->texts.front());
    EXPECT_EQ(snapshot["version"].toInt(), 1);
    EXPECT_EQ(snapshot["type"].toString(), "snapshot");
    EXPECT_EQ(Listed(snapshot["results"].toArray()), QStringList{"11 00:39:00"});
    EXPECT_EQ(snapshot["state"]["mode"].toString(), "results");

    source.state.OnResultLine(ResultLine(12, "00:40:00"));
    // An exact repeat of the line before is not told to readers. The next line has the same bib
    // but another time, so it replaces the entry and leaves the list one line per bib.
    source.state.OnResultLine(ResultLine(12, "00:40:00"));
    source.state.OnResultLine(ResultLine(12, "00:39:58", 1));
    source.state.OnResultLine(ResultLine(13, "00:41:00"));
    EXPECT_EQ(Listed(Document("/api/results")["results"].toArray()),
              (QStringList{"11 00:39:00", "12 00:39:58", "13 00:41:00"}));
    source.state.OnResultLine("CLR");
    EXPECT_TRUE(Listed(Document("/api/results")["results"].toArray()).isEmpty());

    // Five texts are the snapshot and four changes: added, replaced, added, cleared. The repeated
    // line for bib 12 accounts for no sixth.
    ASSERT_TRUE(WaitForEvents([&] { return reader->texts.size() >= 5; }));
    QStringList told;
    // Counting goes on from the snapshot's own number: after a snapshot with seq 7 the changes
    // must be 8, 9, 10 and 11. A reader can thus tell from a gap that it missed something.
    int seq = snapshot["seq"].toInt();
    for (const QString& text : reader->texts.mid(1)) {
        const QJsonObject message = Parsed(text);
        EXPECT_EQ(message["seq"].toInt(), ++seq) << "numbered one after another";
        const QJsonObject fields = message["item"]["fields"].toObject();
        // A message without an item gives empty strings for bib and time, which is why the
        // clearing reads "cleared" followed by two spaces.
        told << message["type"].toString() + " " + fields["NUMBER"].toString() + " " +
                    fields["TIME"].toString();
    }
    EXPECT_EQ(told,
              (QStringList{"added 12 00:40:00", "replaced 12 00:39:58", "added 13 00:41:00", "cleared  "}));
}

TEST_F(FeedStreamTest, TellsTheStateAndItsChanges) {
    Start();
    // Two races in one line: the first, at 00:12:30, counts as running, while the second, at
    // 00:00:00, has a null clock instead of a zero one.
    source.state.OnInfoLine("NFO:8 10KM\\00:12:30\\5KM\\00:00:00");
    const QJsonObject state = Document("/api/state")["state"].toObject();
    EXPECT_EQ(state["races"][0]["name"].toString(), "10KM");
    EXPECT_TRUE(state["races"][0]["running"].toBool());
    EXPECT_TRUE(state["races"][1]["clock"].isNull());
    auto reader = OpenPage({}, "/api/stream");
    ASSERT_TRUE(WaitForEvents([&] { return !reader->texts.empty(); }));
    source.state.SetInfoMode(INFO_ALL_RACES);
    // The snapshot was the first text, so the change of mode must bring exactly one more.
    ASSERT_TRUE(WaitForEvents([&] { return reader->texts.size() == 2; }));
    const QJsonObject change = Parsed(reader->texts.back());
    EXPECT_EQ(change["type"].toString(), "state");
    EXPECT_EQ(change["state"]["mode"].toString(), "all-races");
    reader->socket.close();
    // The server learns of the closed socket only through later events, so the count is waited for
    // instead of read at once.
    EXPECT_TRUE(WaitForEvents([&] { return server->Feed().Readers() == 0; }));
}

TEST_F(FeedStreamTest, BadRequestsChangeNothing) {
    Start();
    source.state.OnResultLine(ResultLine(11, "00:39:00"));
    const QByteArray before = Body(Send(Get("/api/results")).answer);
    // A negative number, one too large for 32 bits, a path leading out of its folder and an empty
    // size. Each is tried twice, as a live page and as a plain request, since both read the query.
    for (const char* query : {"?lines=-1", "?lines=99999999999", "?config=../x", "?size=0x0"}) {
        SCOPED_TRACE(query);
        auto refused = OpenPage(query, "/overlay/live");
        EXPECT_TRUE(
            WaitForEvents([&] { return refused->socket.state() == QAbstractSocket::UnconnectedState; }));
        EXPECT_TRUE(Send(Get(QByteArray("/overlay") + query)).answer.startsWith("HTTP/1.1 4"));
    }
    auto unknown = OpenPage({}, "/api/nothing");
    EXPECT_TRUE(WaitForEvents([&] { return unknown->socket.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(server->Views().Views(), 0);
    EXPECT_EQ(server->Feed().Readers(), 0);
    EXPECT_EQ(source.state.Results().Count(), 1);
    // The same list, told a moment later.
    const QByteArray after = Body(Send(Get("/api/results")).answer);
    // Only the part from "results" on is compared, so what stands before it may differ between the
    // two answers.
    EXPECT_EQ(after.mid(after.indexOf("\"results\"")), before.mid(before.indexOf("\"results\"")));
}

// The value of a header of an answer; empty when it has none.
QByteArray Header(const QByteArray& answer, const QByteArray& name) {
    // Lower case serves the search only. It keeps the length, so positions found here also fit the
    // original answer, from which the value is cut with its case intact; a tag would otherwise not
    // compare equal.
    const QByteArray head = answer.left(answer.indexOf("\r\n\r\n")).toLower();
    // The line break in front keeps the name from matching the tail of a longer one, as "ETag"
    // would in "X-ETag".
    const qsizetype at = head.indexOf("\r\n" + name.toLower() + ": ");
    if (at < 0) {
        return {};
    }
    // The 4 covers the line break before the name and the colon and space after it: for "ETag" the
    // value starts 8 bytes past the match.
    const qsizetype start = at + 4 + name.size();
    return answer.mid(start, answer.indexOf("\r\n", start) - start);
}

// Readers that ask again and again get the document made once for the list as it stands, and a
// reader that names the version it holds gets a 304 until the list changes.
TEST_F(FeedStreamTest, TheResultsAreMadeOncePerVersionOfTheListAndAHeldVersionIsNotSentAgain) {
    Start();
    source.state.OnResultLine(ResultLine(11, "00:39:00"));
    const QByteArray first = Send(Get("/api/results")).answer;
    const QByteArray tag = Header(first, "ETag");
    // The quotes are part of the tag, and Header() keeps them, so the value can go back in
    // If-None-Match as it is.
    ASSERT_TRUE(tag.startsWith('"') && tag.endsWith('"')) << first.left(400).constData();
    EXPECT_EQ(Header(first, "Cache-Control"), "no-cache");
    const QByteArray again = Send(Get("/api/results")).answer;
    EXPECT_EQ(Header(again, "ETag"), tag);
    EXPECT_EQ(Body(again), Body(first)) << "the same bytes, its moment included";

    // The held text goes into the request unchanged, which lets the cases send lists, weak tags
    // and the star.
    const auto asked = [&](const QByteArray& held) {
        return Send("GET /api/results HTTP/1.1\r\nHost: 127.0.0.1\r\nIf-None-Match: " + held + "\r\n\r\n")
            .answer;
    };
    struct Case {
        const char* name;
        QByteArray held;
        const char* status;
    };
    // A match anywhere in the list is enough, and the W/ prefix does not prevent it, since
    // If-None-Match compares weakly.
    const Case cases[] = {
        {"the tag held", tag, "HTTP/1.1 304"},
        {"as a weak tag, among others", "\"other\", W/" + tag, "HTTP/1.1 304"},
        {"any", "*", "HTTP/1.1 304"},
        {"another tag", "\"other\"", "HTTP/1.1 200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray answer = asked(c.held);
        EXPECT_TRUE(answer.startsWith(c.status)) << answer.left(200).constData();
        // A 304 names the tag as well, and asking leaves the version as it was.
        EXPECT_EQ(Header(answer, "ETag"), tag);
    }
    EXPECT_TRUE(Body(asked(tag)).isEmpty());

    // Moves on to the newest tag after each change, so the second round asks with the version that
    // holds bib 12 and shows that clearing alone makes it stale.
    QByteArray held = tag;
    for (const char* line : {"RES:1 12", "CLR"}) {
        SCOPED_TRACE(line);
        // The view compares the text; two const char pointers would compare addresses. "RES:1 12"
        // is only a label for the trace, and the line itself comes from ResultLine.
        source.state.OnResultLine(line == std::string_view("CLR") ? std::string("CLR")
                                                                  : ResultLine(12, "00:40:00"));
        const QByteArray changed = asked(held);
        EXPECT_TRUE(changed.startsWith("HTTP/1.1 200")) << changed.left(200).constData();
        EXPECT_NE(Header(changed, "ETag"), held);
        EXPECT_EQ(Body(changed).contains("\"NUMBER\":\"12\""), line != std::string_view("CLR"));
        held = Header(changed, "ETag");
    }
    EXPECT_EQ(Header(Send(Get("/api/state")).answer, "ETag"), "") << "its clocks run on";
}

// Clients that ask for the whole list and never read cannot make the program hold copy after copy
// of it: past the limit of what waits unsent, the large answers are refused until it has gone.
TEST_F(FeedStreamTest, LargeAnswersWaitWhileTooMuchWaitsUnsent) {
    CWebLimits limits;
    // Small enough that unread copies of a list of 2000 results go past it.
    limits.maxWaitingBytes = 256 * 1024;
    Start(limits);
    for (int bib = 1; bib <= 2000; ++bib) {
        source.state.OnResultLine(ResultLine(bib, "00:40:00"));
    }
    // Asked several times in a row: more than the system's buffers of a connection take.
    std::string requests;
    for (int i = 0; i < 8; ++i) {
        requests += "GET /api/results HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    }
    auto stuck = std::make_unique<StuckPeer>(Port(), requests);
    ASSERT_TRUE(stuck->Connected());
    // Asked again and again because the first answers may still be 200: the limit is reached only
    // once the server has worked through the stuck client's requests.
    EXPECT_TRUE(WaitForEvents([&] { return Send(Get("/api/results")).answer.startsWith("HTTP/1.1 503"); }));
    EXPECT_TRUE(Body(Send(Get("/api/results")).answer).contains("\"error\":\"busy"));
    auto reader = OpenPage({}, "/api/stream");
    // A stream starts with a snapshot of the whole list, so it counts as a large answer: the
    // reader is disconnected without having been sent any text.
    EXPECT_TRUE(WaitForEvents([&] { return reader->socket.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(reader->texts.isEmpty());
    EXPECT_TRUE(Send(Get("/api/state")).answer.startsWith("HTTP/1.1 200")) << "small answers go on";
    // Dropping the client closes its connection, and what waited for it no longer counts. The
    // server has to notice first, hence the wait below.
    stuck.reset();
    EXPECT_TRUE(WaitForEvents([&] { return Send(Get("/api/results")).answer.startsWith("HTTP/1.1 200"); }));
}

TEST_F(FeedStreamTest, TheOverlayDrawsItsNewestLinesWithoutTheBackground) {
    Start();
    for (int bib = 1; bib <= 4; ++bib) {
        source.state.OnResultLine(ResultLine(bib, "00:40:0" + std::to_string(bib)));
    }
    auto overlay = OpenPage("?lines=2", "/overlay/live");
    ASSERT_TRUE(WaitForEvents([&] { return !overlay->drawings.empty(); }));
    const DecodedDrawList drawing = Decoded(overlay->drawings.front());
    // Without this the loop below would also pass on a drawing that fills nothing.
    EXPECT_FALSE(drawing.fills.empty());
    for (const DecodedFill& fill : drawing.fills) {
        EXPECT_NE(fill.colour, kBackgroundColour);
    }
    // With two lines asked for, bibs 4 and 3 are the newest and bib 2 is the first one left out.
    EXPECT_TRUE(Shows(overlay->drawings.front(), "4"));
    EXPECT_TRUE(Shows(overlay->drawings.front(), "3"));
    EXPECT_FALSE(Shows(overlay->drawings.front(), "2"));
}

} // namespace
