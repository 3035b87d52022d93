// The web server: the display page, the overlay, the live drawings, the feed and the other pages.
#include "web/WebServer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include <QBuffer>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QImage>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QWebSocket>

#include "base/Clock.h"
#include "base/JsonWriter.h"
#include "base/Language.h"
#include "base/Numbers.h"
#include "base/Windows1252.h"
#include "config/Log.h"
#include "image/DibImage.h"
#include "record/RecordFiles.h"
#include "record/SpectatorResults.h"
#include "results/ResultsJson.h"
#include "web/DisplaySource.h"
#include "web/GuardedTcpServer.h"
#include "web/HttpParts.h"

namespace {

using Status = QHttpServerResponder::StatusCode;

// Each pair is French, then English, in Windows-1252 bytes. MessagePage picks one with Tr and
// converts it to UTF-8.
constexpr TextPair kUnknownConfig{"Aucune configuration d'affichage de ce nom.",
                                  "No display configuration of that name."};
// The literal is split after \xE9 because the next letter, c, is itself a hexadecimal digit and
// would be read as part of the escape.
constexpr TextPair kBadSize{"La taille doit s'\xE9"
                            "crire LARGEURxHAUTEUR, par exemple 1920x1080.",
                            "The size is written WIDTHxHEIGHT, for example 1920x1080."};
constexpr TextPair kNotFound{"Rien ici.", "Nothing here."};
constexpr TextPair kNotEncoded{"Image impossible \xE0 encoder.", "The picture could not be encoded."};
constexpr TextPair kBadLines{"Le nombre de lignes va de 1 \xE0 1000.",
                             "The number of lines goes from 1 to 1000."};
constexpr TextPair kBadPlace{"La place est top ou bottom.", "The place is top or bottom."};
constexpr TextPair kOtherHost{"Ce serveur ne r\xE9pond pas sous ce nom.",
                              "This server does not answer under that name."};

std::optional<quint32> ReadId(const QString& text) {
    // Digits only: "+1" or " 1" name nothing.
    const std::optional<std::int64_t> id = ReadDigitsOnly(text.toStdString(), 10);
    // Checked before the cast: 4294967295 is the last identifier taken, and 4294967296 names
    // nothing instead of wrapping round to 0.
    if (!id || *id > std::numeric_limits<quint32>::max()) {
        return std::nullopt;
    }
    return static_cast<quint32>(*id);
}

QByteArray PngOf(const DibImage& image) {
    const std::vector<std::uint32_t> pixels = image.ToArgb32();
    // QImage uses these pixels without copying them, so the vector must outlive it. A row is four
    // bytes a pixel with no padding, and the format ignores the top byte: the picture comes out
    // opaque.
    const QImage wrapped(reinterpret_cast<const uchar*>(pixels.data()), image.Width(), image.Height(),
                         image.Width() * 4, QImage::Format_RGB32);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // An empty array stands for failure; PictureFile does not keep it and AnswerPicture turns it
    // into a 500.
    return wrapped.save(&buffer, "PNG") ? png : QByteArray();
}

} // namespace

// The folder is copied for this object and then moved into the views. Members are initialised in
// the order the class declares them, so m_configFolder must stay declared before m_views, or it
// would copy a string already moved from.
CWebServer::CWebServer(IDisplaySource& source, ITextMetrics& metrics, const IFontCatalogue& fonts,
                       std::string configFolder, const CWebLimits& limits, QObject* parent)
    : QAbstractHttpServer(parent), m_source(source), m_configFolder(configFolder), m_limits(limits),
      m_views(source, metrics, fonts, std::move(configFolder), limits), m_feed(source, limits),
      m_spectators(
          TodaysRecordFile, [&source] { return source.Settings().webEventName; },
          [this](QTcpSocket* socket) {
              if (m_tcp) {
                  m_tcp->Answered(socket);
              }
          }) {
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &CWebServer::AcceptLiveConnections);
    // Every five seconds the counts of held-back log lines whose interval is over are written, and
    // the TCP server does its own tidying. Without this turn a count would wait for the next
    // refusal to be told.
    connect(&m_tidy, &QTimer::timeout, this, [this] {
        m_refusedViews.Flush(MonotonicMs());
        m_remote.FlushLogs();
        if (m_tcp) {
            m_tcp->Tidy();
        }
    });
    m_tidy.start(5000);
    // The connections move to the live connections' threads in a turn of their own: never from
    // within the signal of their socket that brought the upgrade.
    m_handOver.setSingleShot(true);
    m_handOver.setInterval(0);
    connect(&m_handOver, &QTimer::timeout, this, &CWebServer::HandOverLiveConnections);
}

CWebServer::~CWebServer() {
    StopRelay();
}

// The feed and the views hold plain pointers to the relay, so both let go of it before it is
// destroyed. Calling this without a relay does no harm.
void CWebServer::StopRelay() {
    m_feed.SetRelay(nullptr);
    m_views.SetRelay(nullptr);
    m_relay.reset();
}

// Can be called again with other options: the former relay is detached and ended before the new
// one is made, so two never publish at the same time.
void CWebServer::StartRelay(const CRelayPublisher::Options& options) {
    StopRelay();
    m_relay = std::make_unique<CRelayPublisher>(options);
    m_feed.SetRelay(m_relay.get());
    m_views.SetRelay(m_relay.get());
}

// Sets m_tcp and returns true only once the port is open. Each failure leaves its reason in
// m_error, and all of them meet at the one log line at the end.
bool CWebServer::Listen(const QString& address, int port) {
    // An empty address means every interface, IPv4 and IPv6. A text that is no IP address gives a
    // null host, which the next test turns into an error.
    const QHostAddress host = address.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(address);
    const QString shown = address.isEmpty() ? QStringLiteral("every interface") : address;
    if (host.isNull()) {
        m_error = QStringLiteral("\"%1\" is not an IP address").arg(address);
    } else if (port < 0 || port > 65535) {
        // Tested before the cast to 16 bits, which would make 65536 a 0. Port 0 itself is allowed:
        // the system then picks a free port, and the log names the one it gave.
        m_error = QStringLiteral("port %1 is outside 0 to 65535").arg(port);
    } else {
        // The server gets a function for the settings rather than a copy, so it can ask for those
        // in force at the time.
        auto* tcp = new CGuardedTcpServer(
            m_limits, [&source = m_source] { return source.Settings(); }, this);
        // Listening comes before bind, as Qt's HTTP server takes only a TCP server that already
        // listens.
        if (tcp->listen(host, static_cast<quint16>(port))) {
            m_tcp = tcp;
            bind(m_tcp);
            m_error.clear();
            WriteLog(0, "Web display: listening on %s port %d", shown.toUtf8().constData(),
                     m_tcp->serverPort());
            return true;
        }
        // Copied before the deletion on the next line, since the text is the server's own.
        m_error = tcp->errorString();
        delete tcp;
    }
    WriteLog(0, "Web display: cannot listen on %s port %d: %s", shown.toUtf8().constData(), port,
             m_error.toUtf8().constData());
    return false;
}

bool CWebServer::IsListening() const {
    return m_tcp && m_tcp->isListening();
}

quint16 CWebServer::Port() const {
    // 0 while not listening, a value no open server reports: even one asked for port 0 has a real
    // port by then.
    return IsListening() ? m_tcp->serverPort() : 0;
}

int CWebServer::OpenConnections() const {
    return m_tcp ? m_tcp->OpenConnections() : 0;
}

namespace {

// How long a browser or a proxy may keep an answer.
enum class Keep {
    // Live content: asked again each time.
    Never,
    // The page and its script: a crowd that loads them at once costs one request a minute.
    AMinute,
    // What an identifier of this run names never changes.
    ForGood,
};

// A year, 365 times 86400 seconds, stands for "for good". Never leaves the switch, so it shares
// the last return with a value outside the enumeration.
QByteArray CacheControl(Keep keep) {
    switch (keep) {
    case Keep::AMinute:
        return "public, max-age=60";
    case Keep::ForGood:
        return "public, max-age=31536000, immutable";
    case Keep::Never:
        break;
    }
    return "no-store";
}

void Answer(QHttpServerResponder& responder, const QByteArray& body, const QByteArray& type,
            Status status = Status::Ok, Keep keep = Keep::Never) {
    responder.write(body,
                    {{"Content-Type", type},
                     {"Cache-Control", CacheControl(keep)},
                     {"X-Content-Type-Options", "nosniff"}},
                    status);
}

QByteArray MessagePage(Status status, const TextPair& text) {
    // Escaped for HTML after the conversion to UTF-8, in the language Tr chooses.
    const QString message = QString::fromStdString(Cp1252ToUtf8(Tr(text))).toHtmlEscaped();
    // The number goes in first and the message last, so a percent sign followed by a digit in the
    // message is not taken for a place to fill.
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Brevane</title></head>"
                          "<body style=\"font-family:sans-serif\"><h1>%1</h1><p>%2</p></body></html>")
        .arg(static_cast<int>(status))
        .arg(message)
        .toUtf8();
}

void AnswerMessage(QHttpServerResponder& responder, Status status, const TextPair& text) {
    Answer(responder, MessagePage(status, text), "text/html; charset=utf-8", status);
}

// Other programs read the feed from pages of their own: any origin may.
void AnswerJson(QHttpServerResponder& responder, const QByteArray& json, Status status = Status::Ok) {
    responder.write(json,
                    {{"Content-Type", "application/json; charset=utf-8"},
                     {"Cache-Control", "no-store"},
                     {"Access-Control-Allow-Origin", "*"},
                     {"X-Content-Type-Options", "nosniff"}},
                    status);
}

// A document that stands while its tag does: a reader may keep it and ask whether it still holds.
void AnswerTaggedJson(QHttpServerResponder& responder, const QByteArray& json, const QByteArray& tag) {
    // "no-cache" lets a reader keep the document but has it ask before each use. Scripts of other
    // origins cannot read the ETag header unless it is exposed, and they need it to ask with
    // If-None-Match.
    responder.write(json,
                    {{"Content-Type", "application/json; charset=utf-8"},
                     {"ETag", tag},
                     {"Cache-Control", "no-cache"},
                     {"Access-Control-Allow-Origin", "*"},
                     {"Access-Control-Expose-Headers", "ETag"},
                     {"X-Content-Type-Options", "nosniff"}},
                    Status::Ok);
}

// The error document carries the feed's version, like the feed itself, and goes out through
// AnswerJson so that pages of other origins can read the refusal too.
void AnswerJsonError(QHttpServerResponder& responder, Status status, const char* error) {
    AnswerJson(responder, QByteArray::fromStdString(ErrorDocument(error, kResultsFeedVersion)), status);
}

} // namespace

// FindRoute takes the first match, so "/api/results" and "/api/state" must stay above the prefix
// "/api/", which would otherwise answer them as unknown. The flag says whether the path is a
// prefix; the rest of the path is then passed to the method.
std::span<const CWebServer::Route> CWebServer::Routes() {
    static const Route routes[] = {
        {"/", false, &CWebServer::AnswerDisplayPage},
        {"/overlay", false, &CWebServer::AnswerOverlayPage},
        {"/display.js", false, &CWebServer::AnswerScript},
        {"/font/", true, &CWebServer::AnswerFont},
        {"/picture/", true, &CWebServer::AnswerPicture},
        {"/api/results", false, &CWebServer::AnswerResults},
        {"/api/state", false, &CWebServer::AnswerState},
        {"/api/", true, &CWebServer::AnswerUnknownApi},
        {"/relay/asked/", true, &CWebServer::AnswerRelayAsked},
    };
    return routes;
}

// The paths for WebSocket upgrades, kept apart from Routes because one address can serve both:
// "/live" is a live connection when upgraded and the spectators' page on a plain GET.
std::span<const CWebServer::LiveRoute> CWebServer::LiveRoutes() {
    static const LiveRoute routes[] = {
        {"/live", Live::DisplayPage},
        {"/overlay/live", Live::OverlayPage},
        {"/api/stream", Live::Feed},
    };
    return routes;
}

const CWebServer::Route* CWebServer::FindRoute(const QString& path) {
    for (const Route& route : Routes()) {
        const QLatin1StringView start(route.path);
        // A prefix needs something after it: "/font/3" matches "/font/" while "/font/" alone does
        // not. An exact route such as "/" matches nothing longer.
        if (route.prefix ? path.size() > start.size() && path.startsWith(start) : path == start) {
            return &route;
        }
    }
    return nullptr;
}

const CWebServer::LiveRoute* CWebServer::FindLiveRoute(const QString& path) {
    for (const LiveRoute& route : LiveRoutes()) {
        if (path == QLatin1StringView(route.path)) {
            return &route;
        }
    }
    return nullptr;
}

// Writes the refusal itself and returns true when the TCP server does not admit the request; the
// caller must then write nothing more.
bool CWebServer::Refused(const QHttpServerRequest& request, QTcpSocket* socket) {
    using Admission = CGuardedTcpServer::Admission;
    // Without a TCP server nothing is refused, so past the next test m_tcp is known to be set.
    const Admission admission = m_tcp ? m_tcp->Admit(socket, request.value("host")) : Admission::Answered;
    if (admission == Admission::Answered) {
        return false;
    }
    QHttpServerResponder responder = makeResponder(request, socket);
    if (admission == Admission::OtherHost) {
        // A name this server does not go by gets a page that says so; the other case is a client
        // asking too fast, told to come back in a second with an empty body.
        AnswerMessage(responder, Status::MisdirectedRequest, kOtherHost);
    } else {
        responder.write({{"Retry-After", "1"}, {"Content-Length", "0"}}, Status::TooManyRequests);
    }
    m_tcp->Answered(socket, true);
    return true;
}

// Qt reads the result: true means handled, or for an upgrade accepted, and false sends the request
// on to missingHandler. The order is admission, upgrade, a connection still waiting, then the
// pages.
bool CWebServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    const bool upgrade = request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0;
    if (Refused(request, socket)) {
        // False keeps a refused upgrade from being handed over; the answer is written already.
        m_answeredAlready = upgrade ? socket : nullptr;
        // A refused plain request is done with. A refused upgrade goes on to missingHandler, which
        // recognises the socket kept above and does not write a second answer.
        return !upgrade;
    }
    if (upgrade) {
        // True hands the connection over to the WebSocket side, unanswered; false answers 404.
        return AcceptsUpgrade(request.url());
    }
    if (m_spectators.Waiting(socket)) {
        // Pipelined behind an answer still to come: left for the client to ask again.
        m_spectators.CloseAfterAnswer(socket);
        // Nothing is written for this request: an answer now would overtake the one the connection
        // is waiting for.
        return true;
    }
    QHttpServerResponder responder = makeResponder(request, socket);
    const QString path = request.url().path();
    const Route* route = FindRoute(path);
    bool later = false;
    // Stands before the test for GET because the remote's commands come by POST, and it answers
    // wrong methods itself. For everything below, any method but GET, HEAD included, gets 405.
    if (CRemoteControl::Owns(path)) {
        m_remote.Answer(request, responder, socket->peerAddress());
    } else if (request.method() != QHttpServerRequest::Method::Get) {
        responder.write({{"Allow", "GET"}, {"Content-Length", "0"}}, Status::MethodNotAllowed);
    } else if (route) {
        (this->*route->answer)(responder, request,
                               path.mid(static_cast<qsizetype>(std::strlen(route->path))));
    } else if (m_spectators.Answer(request, socket, responder)) {
        // Results come later, while the page's files are written at once. Only in the first case
        // is the connection now waiting.
        later = m_spectators.Waiting(socket);
    } else if (!m_announcer.Answer(request, responder)) {
        AnswerMessage(responder, Status::NotFound, kNotFound);
    }
    // A later answer is reported by the function given to m_spectators in the constructor, once it
    // is written. Reporting it here too would count an answer that does not exist yet.
    if (m_tcp && !later) {
        m_tcp->Answered(socket);
    }
    return true;
}

void CWebServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    // The refusal was written in handleRequest. The mark is cleared at once, so that it cannot
    // silence the answer to another request.
    if (socket == m_answeredAlready) {
        m_answeredAlready = nullptr;
        return;
    }
    QHttpServerResponder responder = makeResponder(request, socket);
    AnswerMessage(responder, Status::NotFound, kNotFound);
}

// Reads the query of a page, an upgrade or a relay's question in one and the same way, so the
// three agree on which views are valid. The caller must look at the error before it uses the
// request.
CViewRequestResult CWebServer::ReadRequestedView(const QUrl& url, Live kind) const {
    const QUrlQuery query(url);
    // These four strings must live until ReadViewRequest returns, since it is given views into
    // them.
    const std::optional<std::string> config = QueryValue(query, "config");
    const std::optional<std::string> size = QueryValue(query, "size");
    const std::optional<std::string> lines = QueryValue(query, "lines");
    const std::optional<std::string> place = QueryValue(query, "place");
    // Takes its argument by reference on purpose: with a copy, the returned view would point into
    // a string destroyed at the end of the call. A missing parameter stays distinct from an empty
    // one.
    auto view = [](const std::optional<std::string>& value) {
        return value ? std::optional<std::string_view>(*value) : std::nullopt;
    };
    CViewRequestResult result =
        ReadViewRequest({view(config), view(size), view(lines), view(place)}, m_configFolder);
    // The background follows from the address and not from the query: clear for the overlay,
    // filled for the display page.
    result.request.background =
        kind == Live::OverlayPage ? ScreenBackground::Clear : ScreenBackground::Filled;
    return result;
}

bool CWebServer::AcceptsUpgrade(const QUrl& url) const {
    const LiveRoute* route = FindLiveRoute(url.path());
    // The feed has no view, so its query is not looked at. For the pages a bad query is refused
    // before the upgrade, with a plain 404 from missingHandler.
    return route &&
           (route->kind == Live::Feed || ReadRequestedView(url, route->kind).error == ViewRequestError::None);
}

void CWebServer::AnswerDisplayPage(QHttpServerResponder& responder, const QHttpServerRequest& request,
                                   const QString&) {
    AnswerViewPage(responder, request, Live::DisplayPage);
}

void CWebServer::AnswerOverlayPage(QHttpServerResponder& responder, const QHttpServerRequest& request,
                                   const QString&) {
    AnswerViewPage(responder, request, Live::OverlayPage);
}

void CWebServer::AnswerViewPage(QHttpServerResponder& responder, const QHttpServerRequest& request,
                                Live kind) {
    // Only the error is used: the page sent is the same for every valid query, and the drawing
    // starts with its live connection. Checking here gives a person a readable message where the
    // live connection would just be refused.
    switch (ReadRequestedView(request.url(), kind).error) {
    case ViewRequestError::UnknownConfig:
        AnswerMessage(responder, Status::NotFound, kUnknownConfig);
        break;
    case ViewRequestError::BadSize:
        AnswerMessage(responder, Status::BadRequest, kBadSize);
        break;
    case ViewRequestError::BadLines:
        AnswerMessage(responder, Status::BadRequest, kBadLines);
        break;
    case ViewRequestError::BadPlace:
        AnswerMessage(responder, Status::BadRequest, kBadPlace);
        break;
    case ViewRequestError::None:
        // The page may be kept for a minute. The relay's path is put into the "data-live"
        // attribute, taken from this very request.
        Answer(responder,
               WithRelayPath(LocalisedWebResource(kind == Live::OverlayPage ? "overlay.html" : "index.html"),
                             "data-live", RelayPath(request)),
               "text/html; charset=utf-8", Status::Ok, Keep::AMinute);
        break;
    }
}

void CWebServer::AnswerScript(QHttpServerResponder& responder, const QHttpServerRequest&, const QString&) {
    Answer(responder, WebResource("display.js"), "text/javascript; charset=utf-8", Status::Ok, Keep::AMinute);
}

// Identifiers of fonts and pictures hold for one run of the program. "Other" is an address left
// over from an earlier run, whose number may now name something else; "None" gives no run at all.
CWebServer::RunNamed CWebServer::NamedRun(const QHttpServerRequest& request) const {
    const QUrlQuery query(request.url());
    if (!query.hasQueryItem("run")) {
        return RunNamed::None;
    }
    return query.queryItemValue("run") == m_views.Run() ? RunNamed::This : RunNamed::Other;
}

void CWebServer::AnswerFont(QHttpServerResponder& responder, const QHttpServerRequest& request,
                            const QString& text) {
    const std::optional<quint32> id = ReadId(text);
    const RunNamed run = NamedRun(request);
    // The bound is tested before the cast to 16 bits: 65537 would otherwise fetch font 1. An
    // address from another run gets no path and so a 404, rather than a wrong font.
    const std::optional<std::string> path =
        id && *id <= 0xFFFF && run != RunNamed::Other
            ? m_views.Resources().FontPath(static_cast<std::uint16_t>(*id))
            : std::nullopt;
    if (!path) {
        AnswerMessage(responder, Status::NotFound, kNotFound);
        return;
    }
    // A font is read from disk once and then sent from memory, so a later change to the file is
    // not seen by this lookup.
    auto cached = m_fontFiles.find(static_cast<quint16>(*id));
    if (cached == m_fontFiles.end()) {
        // A file that cannot be read now is asked for again next time, not answered 404 for good.
        QFile file(QString::fromStdString(*path));
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        // Covers a file that would not open as well as an empty one; neither is put into the
        // cache.
        if (bytes.isEmpty()) {
            AnswerMessage(responder, Status::NotFound, kNotFound);
            return;
        }
        cached = m_fontFiles.insert(static_cast<quint16>(*id), bytes);
    }
    // A browser may keep the font for good only if the address names this run, since the next run
    // can give the same number to another font.
    Answer(responder, *cached, "font/ttf", Status::Ok, run == RunNamed::This ? Keep::ForGood : Keep::Never);
}

void CWebServer::AnswerPicture(QHttpServerResponder& responder, const QHttpServerRequest& request,
                               const QString& text) {
    const std::optional<quint32> id = ReadId(text);
    const RunNamed run = NamedRun(request);
    // The shared pointer keeps the picture alive through the encoding, even if the display drops
    // it meanwhile.
    const std::shared_ptr<const DibImage> image =
        id && run != RunNamed::Other ? m_views.Resources().Image(*id) : nullptr;
    if (!image) {
        AnswerMessage(responder, Status::NotFound, kNotFound);
        return;
    }
    const QByteArray png = PictureFile(*id, *image);
    if (png.isEmpty()) {
        AnswerMessage(responder, Status::InternalServerError, kNotEncoded);
        return;
    }
    Answer(responder, png, "image/png", Status::Ok, run == RunNamed::This ? Keep::ForGood : Keep::Never);
}

// Gives the encoded file of a picture, from the cache if it is there. On a miss, the files whose
// picture is gone are dropped first, so the cache follows the pictures in use without a timer.
QByteArray CWebServer::PictureFile(quint32 id, const DibImage& image) {
    const auto kept = m_pictureFiles.constFind(id);
    if (kept != m_pictureFiles.cend()) {
        return *kept;
    }
    // Pages of a room reloading at once ask for the same pictures: each is encoded once while it
    // lives, and a file is kept no longer than its picture.
    m_pictureFiles.removeIf([this](const auto& entry) { return !m_views.Resources().Image(entry.key()); });
    const QByteArray png = PngOf(image);
    // A failed encoding is not kept, so the next request tries again.
    if (!png.isEmpty()) {
        m_pictureFiles.insert(id, png);
    }
    return png;
}

// Adds up what clients have not yet taken: plain answers, live drawings and the feed. With the
// default limit, 67108864 bytes waiting still pass and one more is busy.
bool CWebServer::Busy() const {
    const qint64 waiting =
        (m_tcp ? m_tcp->BytesWaiting() : 0) + m_views.BytesWaiting() + m_feed.BytesWaiting();
    return waiting > m_limits.maxWaitingBytes;
}

void CWebServer::AnswerResults(QHttpServerResponder& responder, const QHttpServerRequest& request,
                               const QString&) {
    const QByteArray tag = m_feed.ResultsTag();
    const QByteArray held = request.value("if-none-match");
    // Stands before the test for Busy: a reader whose copy still holds costs a few headers, so it
    // gets its 304 even when large answers are held back. Without a tag on either side the
    // document is sent whole.
    if (!tag.isEmpty() && !held.isEmpty() && HeldTagMatches(held.toStdString(), tag.toStdString())) {
        responder.write({{"ETag", tag}, {"Cache-Control", "no-cache"}, {"Access-Control-Allow-Origin", "*"}},
                        Status::NotModified);
        return;
    }
    // Asked before the document is fetched, so a refusal costs little.
    if (Busy()) {
        AnswerJsonError(responder, Status::ServiceUnavailable, "busy, ask again in a moment");
        return;
    }
    const QByteArray json = m_feed.ResultsDocument();
    // An empty document means that there is no display window to take results from, told as 503
    // because it may pass.
    if (json.isEmpty()) {
        AnswerJsonError(responder, Status::ServiceUnavailable, "no display window");
    } else {
        AnswerTaggedJson(responder, json, tag);
    }
}

// Not held back by Busy, which guards the large answers, and sent without a tag: a reader gets the
// state whole each time.
void CWebServer::AnswerState(QHttpServerResponder& responder, const QHttpServerRequest&, const QString&) {
    const QByteArray json = m_feed.StateDocument();
    if (json.isEmpty()) {
        AnswerJsonError(responder, Status::ServiceUnavailable, "no display window");
    } else {
        AnswerJson(responder, json);
    }
}

namespace {

// A page's query as the relay names the channel after it: characters that no one encodes two ways.
bool IsPlainQuery(const QByteArray& query) {
    // "config=Hall&size=1920x1080" passes. "config=Main%20hall" does not, for the percent sign is
    // outside the set: an escaped character could be written in more than one way and name two
    // channels for one view.
    return query.size() <= 256 && std::all_of(query.begin(), query.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      std::strchr("=&_.-", c) != nullptr;
           });
}

} // namespace

// A relay asks here for a view one of its pages wants. The view is added as a channel named after
// the page and its query, "display?size=1920x1080" for example, and 204 says that it is being
// published.
void CWebServer::AnswerRelayAsked(QHttpServerResponder& responder, const QHttpServerRequest& request,
                                  const QString& kind) {
    // The kind is what follows "/relay/asked/" in the path. Anything but these two words is
    // answered 404 before the query is read.
    const bool overlay = kind == QLatin1String("overlay");
    if (!overlay && kind != QLatin1String("display")) {
        AnswerJsonError(responder, Status::NotFound, "no such address");
        return;
    }
    // Kept fully encoded so that escapes remain visible to IsPlainQuery. Such a query is pure
    // ASCII, and the conversion to Latin-1 loses nothing.
    const QByteArray query = request.url().query(QUrl::FullyEncoded).toLatin1();
    const CViewRequestResult view =
        ReadRequestedView(request.url(), overlay ? Live::OverlayPage : Live::DisplayPage);
    // Asked first, so that without a relay the answer is the same whatever the query says.
    if (!m_relay) {
        AnswerJsonError(responder, Status::ServiceUnavailable, "not publishing to a relay");
    } else if (view.error != ViewRequestError::None || !IsPlainQuery(query)) {
        AnswerJsonError(responder, Status::BadRequest, "no such view");
    } else if (!m_views.AddRelayChannel(kind.toStdString() + '?' + query.toStdString(), view.request)) {
        AnswerJsonError(responder, Status::ServiceUnavailable, "too many layouts and sizes");
    } else {
        responder.write(Status::NoContent);
    }
}

void CWebServer::AnswerUnknownApi(QHttpServerResponder& responder, const QHttpServerRequest&,
                                  const QString&) {
    // Gives programs a JSON error in place of the HTML page other unknown addresses get.
    AnswerJsonError(responder, Status::NotFound, "no such address");
}

// Pairs each new WebSocket with its TCP socket and only puts it aside. The route is chosen later,
// in HandOverLiveConnections, when the signal that brought the upgrade is over.
void CWebServer::AcceptLiveConnections() {
    // Taken at once: Qt's WebSocket server closes what waits beyond a few dozen.
    while (hasPendingWebSocketConnections()) {
        CUpgradedSocket connection;
        connection.socket = nextPendingWebSocketConnection();
        const QWebSocket& socket = *connection.socket;
        // The TCP socket is found by the peer's address and port, the two things the WebSocket
        // tells of it. From here on the pair is owned by this connection.
        connection.tcp = m_tcp ? m_tcp->Upgraded(socket.peerAddress(), socket.peerPort()) : nullptr;
        if (connection.tcp) {
            m_arriving.push_back(std::move(connection));
        } else {
            // Gone already: its TCP server let it go.
            connection.socket.release()->deleteLater();
        }
    }
    // Starting a timer that already runs just restarts it, so several upgrades in one turn are
    // handed over together.
    m_handOver.start();
}

void CWebServer::HandOverLiveConnections() {
    // The list is emptied before the loop, so a connection that arrives during it joins a fresh
    // list and waits for the next turn. The clear makes sure of that, as a vector moved from has
    // no promised content.
    std::vector<CUpgradedSocket> arriving = std::move(m_arriving);
    m_arriving.clear();
    for (CUpgradedSocket& connection : arriving) {
        // The route is looked up again from the address the WebSocket kept, since nothing was
        // stored with the connection at the upgrade.
        const LiveRoute* route = FindLiveRoute(connection.socket->requestUrl().path());
        if (!route) {
            Refuse(std::move(connection), QWebSocketProtocol::CloseCodePolicyViolated);
        } else if (route->kind == Live::Feed) {
            AcceptReader(std::move(connection));
        } else {
            AcceptPage(std::move(connection), route->kind);
        }
    }
}

// A new reader is first sent the whole results, so it is held to the same limit as AnswerResults.
void CWebServer::AcceptReader(CUpgradedSocket connection) {
    if (Busy()) {
        // "Going away" marks a lack of room that will pass, with a reason that invites another
        // try; "policy violated" is kept for addresses and views that cannot be served.
        Refuse(std::move(connection), QWebSocketProtocol::CloseCodeGoingAway,
               QStringLiteral("busy, connect again in a moment"));
    } else {
        m_feed.Add(std::move(connection));
    }
}

// Ends in one of three ways, each of which takes over the connection: refused for a bad view,
// refused for lack of room, or added to the views.
void CWebServer::AcceptPage(CUpgradedSocket connection, Live kind) {
    // Checked before the upgrade; a configuration file removed meanwhile is refused here.
    const CViewRequestResult view = ReadRequestedView(connection.socket->requestUrl(), kind);
    if (view.error != ViewRequestError::None) {
        Refuse(std::move(connection), QWebSocketProtocol::CloseCodePolicyViolated);
    } else if (!m_views.HasRoomFor(view.request)) {
        // Written through the throttled log, because pages that keep reconnecting would otherwise
        // add a line at each try. The constructor's timer writes the counts left over.
        m_refusedViews.Write(
            MonotonicMs(),
            "Web display: a page asking for a further layout or size was refused: %d are drawn already",
            m_limits.maxViews);
        Refuse(std::move(connection), QWebSocketProtocol::CloseCodeGoingAway,
               QStringLiteral("too many layouts and sizes, connect again in a moment"));
    } else {
        m_views.Add(std::move(connection), view.request);
    }
}
