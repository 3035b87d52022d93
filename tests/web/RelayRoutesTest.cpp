// The web server's side of the relay: the pages it serves behind one learn where to subscribe,
// and the relay's word that someone subscribed to a view makes the program publish that view.
#include <gtest/gtest.h>

#include "support/WebServerFixture.h"

namespace {

class RelayRoutesTest : public WebServerFixture {
protected:
    // The header's value goes into the request as it stands, so a case can put quotes or a foreign
    // host in it.
    static QByteArray GetBehindRelay(const QByteArray& target, const QByteArray& relay) {
        return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Brevane-Relay: " + relay + "\r\n\r\n";
    }

    // Call it after Start, which makes the server it uses.
    void StartPublishing() {
        CRelayPublisher::Options options;
        // Nothing listens there: what matters here is what the program decides to publish.
        options.url = QUrl(QStringLiteral("http://127.0.0.1:1/pub"));
        server->StartRelay(options);
    }
};

TEST_F(RelayRoutesTest, PagesLearnTheRelaysPathOnlyFromAPlainHeader) {
    Start();
    // A null mark means that the page must not contain data-relay at all.
    struct Case {
        const char* name;
        QByteArray request;
        const char* marked;
    };
    const Case cases[] = {
        {"the display", GetBehindRelay("/?size=1280x720", "/relay"),
         "data-relay=\"/relay\" data-live=\"/live\""},
        {"the overlay", GetBehindRelay("/overlay", "/relay"),
         "data-relay=\"/relay\" data-live=\"/overlay/live\""},
        {"the spectators' page", GetBehindRelay("/live", "/city/relay"), " data-relay=\"/city/relay\" lang="},
        {"no relay in front", Get("/"), nullptr},
        {"a header that would end the attribute", GetBehindRelay("/", "/relay\" onload=\"alert(1)"), nullptr},
        {"a header that is no path", GetBehindRelay("/live", "relay"), nullptr},
        {"a header of another host", GetBehindRelay("/", "//elsewhere/relay"), nullptr},
    };
    // A header that is not accepted costs only the attribute: the page itself is still served with
    // a 200. Otherwise, /relay followed by a quote and onload would close the attribute and add
    // one of its own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray answer = Send(c.request).answer;
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 200")) << answer.left(200).constData();
        if (c.marked) {
            EXPECT_TRUE(Body(answer).contains(c.marked)) << Body(answer).constData();
        } else {
            EXPECT_FALSE(Body(answer).contains("data-relay")) << Body(answer).constData();
        }
    }
}

TEST_F(RelayRoutesTest, ASubscriberToAViewMakesItPublishedOnceAndBadAsksAreRefused) {
    Start();
    // Asked before StartPublishing on purpose: the same target is accepted further down, so the
    // 503 comes from the relay not being started and not from the question.
    EXPECT_TRUE(Send(Get("/relay/asked/display?size=640x400")).answer.startsWith("HTTP/1.1 503"))
        << "asked while not publishing";
    StartPublishing();
    struct Case {
        const char* name;
        QByteArray target;
        QByteArray status;
    };
    // The order counts for the first two: the second asks for a channel that already exists and
    // must be accepted without making another.
    const Case cases[] = {
        {"a display view", "/relay/asked/display?size=640x400", "HTTP/1.1 204"},
        {"the same view again", "/relay/asked/display?size=640x400", "HTTP/1.1 204"},
        {"an overlay of a configuration", "/relay/asked/overlay?config=VIP&lines=2", "HTTP/1.1 204"},
        {"a bad size", "/relay/asked/display?size=huge", "HTTP/1.1 400"},
        {"an unknown configuration", "/relay/asked/display?config=Podium", "HTTP/1.1 400"},
        {"a query the relay could name two ways", "/relay/asked/display?size=640x400&x=%22", "HTTP/1.1 400"},
        {"another kind of view", "/relay/asked/announcer", "HTTP/1.1 404"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray answer = Send(Get(c.target)).answer;
        EXPECT_TRUE(answer.startsWith(c.status)) << answer.left(200).constData();
    }
    // Three asks were accepted, but two of them name the same channel, which leaves 2. The refused
    // ones added none.
    EXPECT_EQ(server->Views().RelayChannels(), 2);
    EXPECT_EQ(server->Views().Views(), 0) << "no page of the program's own";
    // Stopping gives up the channels as well, so no view goes on being drawn for a relay that is
    // no longer posted to.
    server->StopRelay();
    EXPECT_EQ(server->Views().RelayChannels(), 0);
}

TEST_F(RelayRoutesTest, ChannelsPastTheirNumberAreRefused) {
    Start();
    StartPublishing();
    // Running from 1 up to and including the maximum fills every place. The differing n makes each
    // target a new channel, while lines=3 stays the same.
    for (int lines = 1; lines <= CLiveViews::kMaxRelayChannels; ++lines) {
        // One view, many names for it: the channels alone run out.
        const QByteArray target = "/relay/asked/display?lines=3&n=" + QByteArray::number(lines);
        ASSERT_TRUE(Send(Get(target)).answer.startsWith("HTTP/1.1 204")) << lines;
    }
    // One name more than the maximum, for the very view already published: the 503 is about the
    // number of channels, as the question itself is valid.
    EXPECT_TRUE(Send(Get("/relay/asked/display?lines=3&n=x")).answer.startsWith("HTTP/1.1 503"));
}

} // namespace
