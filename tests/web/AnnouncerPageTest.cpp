// The speaker's screen on the web server, on loopback: its page and its board, and what a bad
// question gets.
#include "web/AnnouncerPage.h"

#include <gtest/gtest.h>

#include "results/Announcer.h"
#include "support/ResultRecords.h"
#include "support/WebServerFixture.h"

namespace {

using AnnouncerPageTest = WebServerFixture;

TEST_F(AnnouncerPageTest, ServesThePageAndTheBoardAndRefusesABibThatIsNone) {
    Start();
    // The board is asked before SetAnnouncer has been called, and that order is what the 503 rests
    // on: the route exists from the start, but has no announcer to read.
    EXPECT_TRUE(Send(Get("/announcer/board")).answer.startsWith("HTTP/1.1 503")) << "nothing to read yet";
    CAnnouncer announcer;
    announcer.OnLine(ResultLine(42, "00:40:12"), 0);
    server->SetAnnouncer(&announcer);

    const QByteArray page = Send(Get("/announcer")).answer;
    EXPECT_TRUE(page.startsWith("HTTP/1.1 200"));
    EXPECT_TRUE(page.contains("Content-Security-Policy: default-src 'self'"));
    EXPECT_TRUE(Send(Get("/announcer/announcer.js")).answer.startsWith("HTTP/1.1 200"));

    const QByteArray board = Send(Get("/announcer/board?bib=42")).answer;
    EXPECT_TRUE(board.startsWith("HTTP/1.1 200"));
    EXPECT_TRUE(Body(board).contains("\"bib\":[{\"race\":\"10KM\",\"bib\":42,")) << Body(board).constData();
    // Only the value differs from the accepted bib=42, and each one gets a 400: letters, a minus
    // or plus sign, nothing after the equals sign, ten digits, and 4%202, which is "4 2" once
    // percent-decoded.
    for (const char* bib : {"abc", "-1", "+42", "", "1234567890", "4%202"}) {
        SCOPED_TRACE(bib);
        EXPECT_TRUE(Send(Get(QByteArray("/announcer/board?bib=") + bib)).answer.startsWith("HTTP/1.1 400"));
    }
    // An unknown name under /announcer is a 404, kept apart from the 400 of a bad question.
    EXPECT_TRUE(Send(Get("/announcer/nothing")).answer.startsWith("HTTP/1.1 404"));
}

} // namespace
