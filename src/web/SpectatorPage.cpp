// The spectators' page on the web server: its files, and the day's results from the record's
// reader, answered when ready.
#include "web/SpectatorPage.h"

#include <optional>
#include <utility>

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>
#include <QUrlQuery>

#include "base/Windows1252.h"
#include "web/HttpParts.h"

namespace {

using Status = QHttpServerResponder::StatusCode;

constexpr const char* kJsonType = "application/json; charset=utf-8";

// The page's own files: what it may load, and nothing from elsewhere.
constexpr const char* kPagePolicy =
    "default-src 'self'; img-src 'self' data:; base-uri 'none'; form-action 'self'; frame-ancestors 'none'";

// The page is listed with and without the closing slash, so both forms of its address reach it.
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
    // The search is for these exact bytes: changing the tag in the page, even by a space, would
    // leave the event without its name. Escaping turns a quote in the name into &quot;, which
    // keeps it from ending the attribute.
    text.replace("<meta name=\"event\" content=\"\">",
                 "<meta name=\"event\" content=\"" + event.toHtmlEscaped().toUtf8() + "\">");
    return QByteArray(file.resource).endsWith(".html") ? WithRelayPath(text, "lang", RelayPath(request))
                                                       : text;
}

// Needed because results are written on the socket as raw HTTP, status line included, and not
// through Qt's responder.
QByteArray ReasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 503:
        return "Service Unavailable";
    default:
        return "Error";
    }
}

// The whole HTTP answer: a 304 with the tag it confirms; an answer with a tag kept no longer than
// the next question; a refusal not kept at all, so that the page asks again.
QByteArray HttpAnswer(const SpectatorAnswer& answer) {
    // The answer is built by hand since the responder of the request was a local of the call that
    // has long returned when the reader is done.
    QByteArray http =
        "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + ReasonPhrase(answer.status) + "\r\n";
    const auto header = [&http](const QByteArray& name, const QByteArray& value) {
        http += name + ": " + value + "\r\n";
    };
    const QByteArray tag = QByteArray::fromStdString(answer.tag);
    if (answer.status != 304) {
        header("Content-Type", kJsonType);
        header("X-Content-Type-Options", "nosniff");
    }
    header("Cache-Control", tag.isEmpty() ? "no-store" : "no-cache");
    if (!tag.isEmpty()) {
        header("ETag", tag);
    }
    if (answer.status != 304) {
        // The connection stays open for further requests, so the client finds the end of the body
        // by this count of bytes. A 304 ends at the blank line, and its body must therefore be
        // empty.
        header("Content-Length", QByteArray::number(static_cast<qsizetype>(answer.body.size())));
    }
    http += "\r\n";
    http += QByteArray::fromStdString(answer.body);
    return http;
}

} // namespace

// The functions are kept and called for each request that needs them, so a new day's file or a
// changed event name is taken up without building the page object again.
CSpectatorPage::CSpectatorPage(std::function<std::string()> dayFile, std::function<std::string()> eventName,
                               std::function<void(QTcpSocket*)> answered)
    : m_dayFile(std::move(dayFile)), m_eventName(std::move(eventName)), m_answered(std::move(answered)) {}

bool CSpectatorPage::Answer(const QHttpServerRequest& request, QTcpSocket* socket,
                            QHttpServerResponder& responder) {
    const QString path = request.url().path();
    // Not in the table of files, because its answer comes from the record. True is returned even
    // when the reader takes no question, since a 503 has then been written.
    if (path == QLatin1String("/live/results")) {
        AskResults(request, socket, responder);
        return true;
    }
    const CPageFile* file = FindPageFile(kPageFiles, path);
    if (file) {
        AnswerPageFile(responder, PageText(*file, request, m_eventName()), *file, kPagePolicy);
    }
    return file != nullptr;
}

void CSpectatorPage::CloseAfterAnswer(QTcpSocket* socket) {
    // A connection that waits for nothing is left as it is.
    if (const auto waiting = m_waiting.find(socket); waiting != m_waiting.end()) {
        *waiting = true;
    }
}

// Hands the question to the reader and returns. The reader's callback only posts the answer back
// to m_loop, so m_waiting and the socket are touched on the event loop's thread alone.
void CSpectatorPage::AskResults(const QHttpServerRequest& request, QTcpSocket* socket,
                                QHttpServerResponder& responder) {
    const QUrlQuery query(request.url());
    SpectatorRequest asked;
    asked.race = QueryValue(query, QStringLiteral("race"));
    asked.search = QueryValue(query, QStringLiteral("q"));
    asked.before = QueryValue(query, QStringLiteral("before"));
    asked.limit = QueryValue(query, QStringLiteral("limit"));
    asked.held = request.value("if-none-match").toStdString();
    // Becomes null when the socket is destroyed, which the posted call checks before it writes. A
    // client that left while the record was being read costs nothing but the reading.
    const QPointer<QTcpSocket> connection(socket);
    const bool asking =
        m_reader.Ask(m_dayFile(), std::move(asked), [this, connection, socket](SpectatorAnswer answer) {
            // Queued even if the answer is ready before Ask returns: the delivery then still runs
            // after the insertion into m_waiting below, where Deliver expects to find the
            // connection.
            QMetaObject::invokeMethod(
                &m_loop,
                [this, connection, socket, answer = std::move(answer)] {
                    if (connection) {
                        Deliver(connection, answer);
                    }
                },
                Qt::QueuedConnection);
        });
    // The question was not taken, so the refusal goes out at once through the responder. The
    // connection is not put among the waiting ones, and the caller sees it as answered.
    if (!asking) {
        const SpectatorAnswer busy = SpectatorUnavailableAnswer();
        responder.write(QByteArray::fromStdString(busy.body),
                        {{"Content-Type", kJsonType},
                         {"Cache-Control", "no-store"},
                         {"X-Content-Type-Options", "nosniff"}},
                        Status::ServiceUnavailable);
        return;
    }
    // False means that the connection stays open after the answer; CloseAfterAnswer turns it to
    // true when a further request comes too early.
    m_waiting.insert(socket, false);
    // A connection gone before its answer is forgotten, and its address never taken for another's.
    QObject::connect(socket, &QObject::destroyed, &m_loop, [this, socket] { m_waiting.remove(socket); });
}

void CSpectatorPage::Deliver(QTcpSocket* socket, const SpectatorAnswer& answer) {
    // Taken out before m_answered is called, so that the connection no longer counts as waiting
    // when its next request comes.
    const bool close = m_waiting.take(socket);
    socket->write(HttpAnswer(answer));
    m_answered(socket);
    if (close) {
        // Qt sends what is still buffered before it closes, so the answer just written is not cut.
        socket->disconnectFromHost();
    }
}
