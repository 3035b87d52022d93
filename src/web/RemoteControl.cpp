// The operator's remote on the web server: its page, and its commands checked for token and origin.
#include "web/RemoteControl.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QJsonObject>

#include "base/Clock.h"
#include "base/JsonWriter.h"
#include "base/Secrets.h"
#include "base/Windows1252.h"
#include "config/Log.h"
#include "results/DisplayState.h"
#include "web/HttpParts.h"

namespace {

using Status = QHttpServerResponder::StatusCode;

// The page loads its own files and frames the display page; nothing from elsewhere.
constexpr const char* kPagePolicy = "default-src 'self'; frame-src 'self'; base-uri 'none'; "
                                    "form-action 'none'; frame-ancestors 'none'";

// The addresses a GET can fetch while the remote is on. Another path under "/control/", apart from
// the command's own, ends in the 404 of Answer.
constexpr CPageFile kPageFiles[] = {
    {"/control", "control.html", "text/html; charset=utf-8"},
    {"/control/control.css", "control.css", "text/css; charset=utf-8"},
    {"/control/control.js", "control.js", "text/javascript; charset=utf-8"},
};

void AnswerError(QHttpServerResponder& responder, Status status, const char* error) {
    AnswerPageJson(responder, QByteArray::fromStdString(ErrorDocument(error)), status);
}

// Written here rather than through AnswerPageJson because this refusal also carries Retry-After.
// HTTP counts that header in seconds and the limiter in milliseconds, hence the division.
void AnswerRetryLater(QHttpServerResponder& responder) {
    responder.write(QByteArray::fromStdString(ErrorDocument("too many wrong keys, wait a minute")),
                    {{"Content-Type", "application/json; charset=utf-8"},
                     {"Cache-Control", "no-store"},
                     {"Retry-After", QByteArray::number(CAttemptLimiter::kBlockMs / 1000)},
                     {"X-Content-Type-Options", "nosniff"}},
                    Status::TooManyRequests);
}

// The program's texts are Windows-1252, one byte a character, so the length ReadCommand checks
// afterwards is in those bytes and not in UTF-8.
std::string Cp1252Of(const QString& text) {
    return Utf8ToCp1252(text.toUtf8().toStdString());
}

// The page's own address: a page served from this program names it in its Origin.
bool FromOwnPage(const QHttpServerRequest& request) {
    const QByteArray host = request.value("host");
    return !host.isEmpty() && request.value("origin") == "http://" + host;
}

// The type checks stand in the conditions, so a known name with a missing or wrongly typed member
// falls through to the last branch and gives no command, just as an unknown name does.
std::optional<CRemoteCommand> ReadCommand(const QJsonObject& object) {
    const QString name = object.value("command").toString();
    CRemoteCommand command;
    if (name == "state") {
        command.action = RemoteAction::State;
    } else if (name == "show" && object.value("mode").isDouble()) {
        command.action = RemoteAction::Show;
        // A number that is not whole, such as 2.5, becomes -1. The range is not checked here: the
        // mode goes to Run as it was read.
        command.mode = object.value("mode").toInt(-1);
    } else if ((name == "hold" || name == "display") && object.value("on").isBool()) {
        command.action = name == "hold" ? RemoteAction::Hold : RemoteAction::WindowShown;
        command.on = object.value("on").toBool();
    } else if (name == "clear") {
        command.action = RemoteAction::Clear;
    } else if (name == "sponsor") {
        command.action = RemoteAction::NextSponsor;
    } else if (name == "message" && object.value("text").isString()) {
        command.action = RemoteAction::Message;
        // Line breaks and runs of blanks become one space and the ends are trimmed, so "  Race   3
        // " is kept as "Race 3". A text of blanks alone becomes empty and so removes the message.
        command.text = Cp1252Of(object.value("text").toString().simplified());
        command.seconds = object.value("seconds").toInt(-1);
        // Seconds that are missing were read as -1 and fail here, but only when there is a text to
        // show: removing a message needs no duration.
        if (command.text.size() > CDisplayState::kMaxMessageBytes ||
            (!command.text.empty() &&
             (command.seconds < 1 || command.seconds > CDisplayState::kMaxMessageSeconds))) {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    return command;
}

} // namespace

// A body that is not a JSON object gives an empty token and no command. As the remote is on only
// with a token set, AnswerCommand then counts it as a wrong key.
CRemoteRequest ReadRemoteRequest(const QByteArray& body) {
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject()) {
        return {};
    }
    const QJsonObject object = document.object();
    return {object.value("token").toString().toStdString(), ReadCommand(object)};
}

// The next command is compared with the new token. The wrong attempts counted so far stay counted.
void CRemoteControl::SetToken(std::string token) {
    m_token = std::move(token);
}

bool CRemoteControl::Owns(const QString& path) {
    // The slash in the prefix keeps an address such as "/controls" out.
    return path == QLatin1String("/control") || path.startsWith(QLatin1String("/control/"));
}

void CRemoteControl::Answer(const QHttpServerRequest& request, QHttpServerResponder& responder,
                            const QHostAddress& peer) {
    const QString path = request.url().path();
    const bool get = request.method() == QHttpServerRequest::Method::Get;
    // The command's address is settled first and always returns here. Its method is checked before
    // the switch, so a GET to it gets 405 even while the remote is off.
    if (path == QLatin1String(kCommandPath)) {
        if (request.method() != QHttpServerRequest::Method::Post) {
            responder.write({{"Allow", "POST"}, {"Content-Length", "0"}}, Status::MethodNotAllowed);
        } else if (!IsOn()) {
            AnswerError(responder, Status::NotFound, "the remote control is off");
        } else {
            AnswerCommand(request, responder, peer.toString().toStdString());
        }
        return;
    }
    const CPageFile* file = FindPageFile(kPageFiles, path);
    if (file && get && IsOn()) {
        AnswerPageFile(responder, LocalisedWebResource(file->resource), *file, kPagePolicy);
        return;
    }
    if (!get) {
        responder.write({{"Allow", "GET"}, {"Content-Length", "0"}}, Status::MethodNotAllowed);
    } else {
        AnswerError(responder, Status::NotFound, IsOn() ? "nothing here" : "the remote control is off");
    }
}

// The order of the checks matters: blocked address, origin, token, command, and only then the
// action. Each refusal answers and returns, so nothing reaches Run before all of them have passed.
void CRemoteControl::AnswerCommand(const QHttpServerRequest& request, QHttpServerResponder& responder,
                                   const std::string& peer) {
    const std::int64_t now = MonotonicMs();
    // Asked before the token is read: a blocked address is refused even with the right token until
    // its time is over.
    if (m_wrongTokens.Blocked(peer, now)) {
        AnswerRetryLater(responder);
        return;
    }
    // Stands before the token check so that a command sent by a foreign page in the operator's
    // browser does not count as a wrong key and block the operator's own address.
    if (!FromOwnPage(request)) {
        m_otherPages.Write(now, "Remote control: a command from %s came from another page, refused",
                           peer.c_str());
        AnswerError(responder, Status::Forbidden, "commands come from the remote's own page");
        return;
    }
    const CRemoteRequest asked = ReadRemoteRequest(request.body());
    if (!SecretsEqual(asked.token, m_token)) {
        m_wrongTokens.Failed(peer, now);
        // Asked again after the failure was counted: the attempt that brings the block goes to the
        // log of blocked addresses instead of that of wrong keys. It still gets 403 itself; the
        // 429 starts with the next one.
        const bool blocked = m_wrongTokens.Blocked(peer, now);
        (blocked ? m_blockedPeers : m_wrongKeys)
            .Write(now, "Remote control: a wrong key from %s%s", peer.c_str(),
                   blocked ? ", refused for a minute" : "");
        AnswerError(responder, Status::Forbidden, "wrong key");
        return;
    }
    if (!asked.command) {
        AnswerError(responder, Status::BadRequest, "unknown command");
        return;
    }
    // State changes nothing and is left out, so that a page asking for it repeatedly does not fill
    // the log.
    if (asked.command->action != RemoteAction::State) {
        WriteLog(0, "Remote control from %s: %s", peer.c_str(),
                 DescribeRemoteCommand(*asked.command).c_str());
    }
    // State passes through Run as well. On a 409 the body is still the status document, so the
    // page can show how the screen stands although the command was not done.
    if (!m_commands || !m_commands->Run(*asked.command)) {
        AnswerPageJson(responder, StatusDocument(), Status::Conflict);
        return;
    }
    AnswerPageJson(responder, StatusDocument(), Status::Ok);
}

void CRemoteControl::FlushLogs() {
    const std::int64_t now = MonotonicMs();
    m_otherPages.Flush(now);
    m_wrongKeys.Flush(now);
    m_blockedPeers.Flush(now);
}

QByteArray CRemoteControl::StatusDocument() const {
    // Without anyone to carry out commands the defaults are sent: "window" is false, and the page
    // knows that the other members do not count.
    const CRemoteStatus status = m_commands ? m_commands->Status() : CRemoteStatus{};
    // The members in the order of their names, as the page has always had them.
    CJsonWriter json;
    json.StartObject();
    json.Key("hold").Bool(status.held);
    json.Key("message").Cp1252String(status.message);
    json.Key("messageSeconds").Int(status.messageSeconds);
    json.Key("mode").Int(status.mode);
    json.Key("screens").StartArray();
    for (const CValueChoice& screen : status.screens) {
        json.StartObject();
        json.Key("mode").Int(screen.value);
        json.Key("name").Cp1252String(screen.text);
        json.EndObject();
    }
    json.EndArray();
    json.Key("sponsorTurns").Bool(status.sponsorTurns);
    json.Key("visible").Bool(status.visible);
    json.Key("window").Bool(status.window);
    json.EndObject();
    return QByteArray::fromStdString(json.Take());
}
