// The spectators' page on the web server: its files, and the day's results from the record.
#include "web/SpectatorPage.h"

#include <optional>

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QUrlQuery>

#include "base/Windows1252.h"
#include "web/HttpParts.h"

namespace {

using Status = QHttpServerResponder::StatusCode;

// The page's own files: what it may load, and nothing from elsewhere.
constexpr const char* kPagePolicy =
    "default-src 'self'; img-src 'self' data:; base-uri 'none'; form-action 'self'; frame-ancestors 'none'";

constexpr CPageFile kPageFiles[] = {
    {"/live", "live.html", "text/html; charset=utf-8"},
    {"/live/", "live.html", "text/html; charset=utf-8"},
    {"/live/live.css", "live.css", "text/css; charset=utf-8"},
    {"/live/live.js", "live.js", "text/javascript; charset=utf-8"},
};

// The page carries the event's name; its script reads it from the document, and behind a relay
// where to listen.
QByteArray PageText(const CPageFile& file, const QHttpServerRequest& request, const std::string& eventName) {
    QByteArray text = LocalisedWebResource(file.resource);
    const QString event = QString::fromStdString(Cp1252ToUtf8(eventName));
    text.replace("<meta name=\"event\" content=\"\">",
                 "<meta name=\"event\" content=\"" + event.toHtmlEscaped().toUtf8() + "\">");
    return QByteArray(file.resource).endsWith(".html") ? WithRelayPath(text, "lang", RelayPath(request))
                                                       : text;
}

} // namespace

CSpectatorPage::CSpectatorPage(std::function<std::string()> dayFile, std::function<std::string()> eventName)
    : m_results(std::move(dayFile)), m_eventName(std::move(eventName)) {}

bool CSpectatorPage::Answer(const QHttpServerRequest& request, QHttpServerResponder& responder) {
    const QString path = request.url().path();
    if (path == QLatin1String("/live/results")) {
        AnswerResults(request, responder);
        return true;
    }
    const CPageFile* file = FindPageFile(kPageFiles, path);
    if (file) {
        AnswerPageFile(responder, PageText(*file, request, m_eventName()), *file, kPagePolicy);
    }
    return file != nullptr;
}

void CSpectatorPage::AnswerResults(const QHttpServerRequest& request, QHttpServerResponder& responder) {
    const QUrlQuery query(request.url());
    SpectatorRequest asked;
    asked.race = QueryValue(query, QStringLiteral("race"));
    asked.search = QueryValue(query, QStringLiteral("q"));
    asked.before = QueryValue(query, QStringLiteral("before"));
    asked.limit = QueryValue(query, QStringLiteral("limit"));
    asked.held = request.value("if-none-match").toStdString();
    const SpectatorAnswer answer = m_results.Answer(asked);
    const QByteArray tag = QByteArray::fromStdString(answer.tag);
    const auto status = static_cast<Status>(answer.status);
    if (answer.status == 304) {
        responder.write({{"ETag", tag}, {"Cache-Control", "no-cache"}}, status);
        return;
    }
    const QByteArray body = QByteArray::fromStdString(answer.body);
    const QByteArray type = "application/json; charset=utf-8";
    if (tag.isEmpty()) {
        // A refusal: the page asks again rather than keep it.
        responder.write(
            body,
            {{"Content-Type", type}, {"Cache-Control", "no-store"}, {"X-Content-Type-Options", "nosniff"}},
            status);
    } else {
        responder.write(body,
                        {{"Content-Type", type},
                         {"Cache-Control", "no-cache"},
                         {"ETag", tag},
                         {"X-Content-Type-Options", "nosniff"}},
                        status);
    }
}
