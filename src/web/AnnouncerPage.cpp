// The speaker's screen on the web server: its page and files, and its board as JSON.
#include "web/AnnouncerPage.h"

#include <optional>

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QUrlQuery>

#include "base/Clock.h"
#include "base/JsonWriter.h"
#include "base/Numbers.h"
#include "results/AnnouncerJson.h"
#include "web/HttpParts.h"

namespace {

using Status = QHttpServerResponder::StatusCode;

// With everything limited to 'self', the browser refuses inline script and style, so the page's
// own have to stay in the separate files listed below. The page cannot be shown in a frame of
// another one.
constexpr const char* kPagePolicy =
    "default-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

constexpr CPageFile kPageFiles[] = {
    {"/announcer", "announcer.html", "text/html; charset=utf-8"},
    {"/announcer/announcer.css", "announcer.css", "text/css; charset=utf-8"},
    {"/announcer/announcer.js", "announcer.js", "text/javascript; charset=utf-8"},
};

// A bib as a page asks for it: digits only, at most nine.
std::optional<int> ReadBib(const QString& text) {
    // Nine digits give at most 999999999, which fits an int, so the cast below loses nothing.
    const std::optional<std::int64_t> bib = ReadDigitsOnly(text.toStdString(), 9);
    return bib ? std::optional<int>(static_cast<int>(*bib)) : std::nullopt;
}

} // namespace

// False means nothing was written to the responder, so the caller can still answer the request
// some other way. The board is tested apart from the table because it is built anew for each
// request.
bool CAnnouncerPage::Answer(const QHttpServerRequest& request, QHttpServerResponder& responder) {
    const QString path = request.url().path();
    if (path == QLatin1String("/announcer/board")) {
        AnswerBoard(request, responder);
        return true;
    }
    const CPageFile* file = FindPageFile(kPageFiles, path);
    if (file) {
        AnswerPageFile(responder, LocalisedWebResource(file->resource), *file, kPagePolicy);
    }
    return file != nullptr;
}

void CAnnouncerPage::AnswerBoard(const QHttpServerRequest& request, QHttpServerResponder& responder) {
    if (!m_announcer) {
        AnswerPageJson(responder, QByteArray::fromStdString(ErrorDocument("no announcer", 1)),
                       Status::ServiceUnavailable);
        return;
    }
    const QUrlQuery query(request.url());
    CAnnouncerView view;
    // Without "bib" the view stays empty and the board is still sent. A "bib" that cannot be read,
    // such as "12a", gets a 400 instead of being treated as absent.
    if (query.hasQueryItem("bib")) {
        view.bib = ReadBib(query.queryItemValue("bib"));
        if (!view.bib) {
            AnswerPageJson(responder,
                           QByteArray::fromStdString(ErrorDocument("a bib is written in digits", 1)),
                           Status::BadRequest);
            return;
        }
    }
    AnswerPageJson(responder, QByteArray::fromStdString(AnnouncerDocument(*m_announcer, MonotonicMs(), view)),
                   Status::Ok);
}
