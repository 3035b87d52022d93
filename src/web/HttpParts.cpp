// Pieces every page of the web server uses: its built-in files, their headers, the relay's addresses.
#include "web/HttpParts.h"

#include <algorithm>

#include <QFile>
#include <QHttpServerRequest>
#include <QUrlQuery>

#include "base/Language.h"

// Serves the program's built-in page files and small JSON answers over HTTP with free functions
// that keep no state. A request's path goes through FindPageFile, the body comes from WebResource
// or LocalisedWebResource, and AnswerPageFile sends it with its headers. RelayPath and
// WithRelayPath carry the relay's path from a request header into the page on the way. What is
// missing comes back as an empty array, null or no value.
QByteArray WebResource(const char* name) {
    QFile file(QStringLiteral(":/web/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const CPageFile* FindPageFile(std::span<const CPageFile> files, const QString& path) {
    const auto found = std::find_if(files.begin(), files.end(),
                                    [&](const CPageFile& file) { return path == QLatin1String(file.path); });
    return found == files.end() ? nullptr : &*found;
}

void AnswerPageFile(QHttpServerResponder& responder, const QByteArray& body, const CPageFile& file,
                    const char* contentPolicy) {
    // No status is passed, so the answer goes out as 200 OK; a missing file has to be told apart
    // before this call.
    responder.write(body, {{"Content-Type", file.type},
                           {"Cache-Control", "no-store"},
                           {"Content-Security-Policy", contentPolicy},
                           {"Referrer-Policy", "no-referrer"},
                           {"X-Content-Type-Options", "nosniff"}});
}

void AnswerPageJson(QHttpServerResponder& responder, const QByteArray& json,
                    QHttpServerResponder::StatusCode status) {
    responder.write(json,
                    {{"Content-Type", "application/json; charset=utf-8"},
                     {"Cache-Control", "no-store"},
                     {"X-Content-Type-Options", "nosniff"}},
                    status);
}

QByteArray LocalisedWebResource(const char* name) {
    QByteArray text = WebResource(name);
    if (IsFrench() && QByteArray(name).endsWith(".html")) {
        text.replace("<html lang=\"en\">", "<html lang=\"fr\">");
    }
    return text;
}

std::optional<std::string> QueryValue(const QUrlQuery& query, const QString& key) {
    // Keeps an absent item apart from an empty one: "view=" gives an empty string, no "view" at
    // all gives none.
    if (!query.hasQueryItem(key)) {
        return std::nullopt;
    }
    return query.queryItemValue(key, QUrl::FullyDecoded).toStdString();
}

QByteArray RelayPath(const QHttpServerRequest& request) {
    // The length is tested before the first two characters are read: "/relay" passes, "/" alone is
    // too short.
    const QByteArray path = request.value("x-brevane-relay");
    // "//name" would be another host to a page.
    const bool plain = path.size() > 1 && path.size() <= 64 && path.front() == '/' && path[1] != '/' &&
                       std::all_of(path.begin(), path.end(), [](char c) {
                           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                  (c >= '0' && c <= '9') || c == '/' || c == '_' || c == '-';
                       });
    return plain ? path : QByteArray();
}

QByteArray WithRelayPath(QByteArray page, const QByteArray& attribute, const QByteArray& relayPath) {
    // The search includes the leading space and the equals sign, so a longer attribute name that
    // merely ends alike does not match. With "data-view" and "/relay", data-relay="/relay" lands
    // just before data-view.
    const qsizetype at = page.indexOf(' ' + attribute + '=');
    if (!relayPath.isEmpty() && at >= 0) {
        page.insert(at, " data-relay=\"" + relayPath + '"');
    }
    return page;
}
