// The spectators' page on the web server, on loopback, asked by Qt's own HTTP client; its
// results come from a real day file of the record.
#include "web/SpectatorPage.h"

#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "record/EventRecord.h"
#include "record/RecordFiles.h"
#include "support/FakeClock.h"
#include "support/LanguageScope.h"
#include "support/QtWait.h"
#include "support/SettingsSandbox.h"
#include "ui/QtFontCatalogue.h"
#include "ui/QtTextMetrics.h"
#include "web/DisplaySource.h"
#include "web/WebServer.h"

namespace {

// The page reads the record, never the display: there is no display window here.
class NoWindow : public IDisplaySource {
public:
    CDisplayState* State() override { return nullptr; }
    std::optional<CWindowShown> Window() override { return std::nullopt; }
    SettingsValues Settings() const override { return {}; }
};

// Holds copies of what the network reply had, so it stays valid after Get() has destroyed that
// reply.
struct Reply {
    int status = 0;
    QByteArray body;
    QList<QNetworkReply::RawHeaderPair> headers;

    // Names are compared without regard to case, as HTTP asks, and the first match wins. A missing
    // header and an empty one both give an empty value.
    QByteArray Header(const QByteArray& name) const {
        for (const auto& [key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0) {
                return value;
            }
        }
        return {};
    }
};

class SpectatorPageTest : public ::testing::Test {
protected:
    SpectatorPageTest() {
        server = std::make_unique<CWebServer>(window, metrics, fonts, sandbox.Folder().Path());
        // Port 0 lets the system choose a free one, which Get() reads back from the server. Test
        // runs side by side thus do not collide.
        EXPECT_TRUE(server->Listen("127.0.0.1", 0));
    }

    Reply Get(const QString& target, const QByteArray& held = {}) {
        QNetworkRequest request(
            QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server->Port()).arg(target)));
        if (!held.isEmpty()) {
            request.setRawHeader("If-None-Match", held);
        }
        // The network manager leaves deleting the reply to its caller, hence the owning pointer.
        // The reply makes progress only while events are processed, so the wait has to come before
        // anything is read.
        std::unique_ptr<QNetworkReply> reply(network.get(request));
        EXPECT_TRUE(WaitForEvents([&] { return reply->isFinished(); }));
        // Without any HTTP answer the attribute is empty and the status becomes 0, which matches
        // none of the expected ones.
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
                reply->rawHeaderPairs()};
    }

    // The record object lives only for this call and the server is not told of it, so what the
    // page shows must have come from the files in the record folder.
    static void Record(int number, const char* lastName) {
        TagList tags;
        tags.Append("NUMBER", std::to_string(number));
        tags.Append("LASTNAME", lastName);
        // The race that the questions with race=10KM refer to; a name recorded nowhere is answered
        // as unknown.
        tags.Append("RACE", "10KM");
        tags.Append("PASS", "1");
        EventRecordOptions options;
        options.folder = RecordFolder();
        CEventRecord record(options);
        record.OnResultListed(tags, 2);
    }

    SettingsSandbox sandbox;
    FakeClock clock{1749902400};
    NoWindow window;
    CQtTextMetrics metrics;
    CQtFontCatalogue fonts;
    // Declared after the window, metrics and fonts it is given, so it is destroyed before them.
    std::unique_ptr<CWebServer> server;
    QNetworkAccessManager network;
};

TEST_F(SpectatorPageTest, ServesThePageInTheProgramsLanguageAndNothingElseUnderIt) {
    struct Case {
        const char* target;
        int status;
        const char* type;
    };
    // The page answers with or without the closing slash, and a query does not change its type.
    // Its template is not to be had under its own file name, and escaped slashes do not lead out
    // of the folder. The 404 answers carry the same nosniff header as the others.
    const Case cases[] = {
        {"/live", 200, "text/html; charset=utf-8"},
        {"/live/", 200, "text/html; charset=utf-8"},
        {"/live?race=10KM&q=martin", 200, "text/html; charset=utf-8"},
        {"/live/live.css", 200, "text/css; charset=utf-8"},
        {"/live/live.js", 200, "text/javascript; charset=utf-8"},
        {"/live/results", 200, "application/json; charset=utf-8"},
        {"/live/live.html", 404, "text/html; charset=utf-8"},
        {"/live/..%2F..%2Fetc%2Fpasswd", 404, "text/html; charset=utf-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const Reply reply = Get(c.target);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.Header("Content-Type"), c.type);
        EXPECT_EQ(reply.Header("X-Content-Type-Options"), "nosniff");
    }
    const Reply page = Get("/live");
    EXPECT_TRUE(page.body.contains("src=\"/live/live.js\""));
    // Whatever a name holds, the page runs its own files only.
    EXPECT_TRUE(page.Header("Content-Security-Policy").startsWith("default-src 'self';"));
    for (const auto& [language, mark] : {std::pair(Language::English, "<html lang=\"en\">"),
                                         std::pair(Language::French, "<html lang=\"fr\">")}) {
        // The server keeps running while the language changes, so the page has to be made in the
        // language of the moment it is asked for. The scope ends with each round.
        const LanguageScope scope(language);
        EXPECT_TRUE(Get("/live").body.contains(mark)) << mark;
    }
}

TEST_F(SpectatorPageTest, ResultsComeWithATagAndAnUnchangedAnswerCostsA304) {
    Record(42, "MARTIN");
    const Reply first = Get("/live/results?q=42");
    EXPECT_EQ(first.status, 200);
    EXPECT_TRUE(first.body.contains("\"number\":42,")) << first.body.constData();
    EXPECT_EQ(first.Header("Cache-Control"), "no-cache");
    const QByteArray tag = first.Header("ETag");
    ASSERT_FALSE(tag.isEmpty());

    // The same question with the tag of its own answer: nothing was recorded in between, so the
    // status and the tag suffice.
    const Reply unchanged = Get("/live/results?q=42", tag);
    EXPECT_EQ(unchanged.status, 304);
    EXPECT_TRUE(unchanged.body.isEmpty());
    EXPECT_EQ(unchanged.Header("ETag"), tag);

    // A new result makes the held tag stale. The question also drops q=42, so that the search does
    // not filter runner 43 out.
    Record(43, "PEETERS");
    const Reply changed = Get("/live/results", tag);
    EXPECT_EQ(changed.status, 200);
    EXPECT_NE(changed.Header("ETag"), tag);
    EXPECT_TRUE(changed.body.contains("\"number\":43,"));
}

TEST_F(SpectatorPageTest, BadQuestionsAreAnsweredInJsonAndTheServerGoesOn) {
    // With a runner on record, an empty list below means that the search matched nobody, not that
    // there was nobody to find.
    Record(42, "MARTIN");
    struct Case {
        QString target;
        int status;
        const char* error;
    };
    // A race that does not exist gives 404 and a malformed value 400, while an odd search is a
    // valid one that finds nothing. The escaped percent sign is plain text: taken as a wildcard it
    // would match runner 42. Quotes in a race name are likewise just part of a name no race has.
    const Case cases[] = {
        {"/live/results?race=Marathon", 404, "\"error\":\"unknown-race\""},
        {"/live/results?race=%2710KM%27%20OR%201%3D1", 404, "\"error\":\"unknown-race\""},
        {"/live/results?q=" + QString(5000, 'a'), 400, "\"error\":\"search-too-long\""},
        {"/live/results?limit=-1", 400, "\"error\":\"bad-limit\""},
        {"/live/results?before=1;DROP", 400, "\"error\":\"bad-before\""},
        {"/live/results?q=%25", 200, "\"results\":[]"},
        {"/live/results?q=%22%27%5C", 200, "\"results\":[]"},
        {"/live/results?q=%E2%82%AC%F0%9F%8F%83", 200, "\"results\":[]"},
    };
    for (const Case& c : cases) {
        // Cut short so that the search of 5000 letters does not fill the trace.
        SCOPED_TRACE(c.target.left(60).toStdString());
        const Reply reply = Get(c.target);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_TRUE(reply.body.contains(c.error)) << reply.body.constData();
        EXPECT_EQ(reply.Header("Content-Type"), "application/json; charset=utf-8");
        // A refusal is never kept: the next question is asked afresh.
        EXPECT_EQ(reply.Header("ETag").isEmpty(), c.status != 200);
    }
    // An ordinary question after all the odd ones still finds the runner, so neither the server
    // nor the record suffered.
    EXPECT_TRUE(Get("/live/results?race=10KM").body.contains("\"number\":42,"));
}

} // namespace
