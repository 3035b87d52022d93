#include "web/WebServer.h"

#include <optional>

#include <QBuffer>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QImage>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QWebSocket>

#include "base/Language.h"
#include "base/Windows1252.h"
#include "config/Log.h"
#include "image/DibImage.h"
#include "record/RecordFiles.h"
#include "web/GuardedTcpServer.h"
#include "web/HttpParts.h"

namespace {

using Status = QHttpServerResponder::StatusCode;

constexpr TextPair kUnknownConfig{"Aucune configuration d'affichage de ce nom.",
                                  "No display configuration of that name."};
constexpr TextPair kBadSize{"La taille doit s'\xE9"
                            "crire LARGEURxHAUTEUR, par exemple 1920x1080.",
                            "The size is written WIDTHxHEIGHT, for example 1920x1080."};
constexpr TextPair kNotFound{"Rien ici.", "Nothing here."};

std::optional<quint32> ReadId(const QString& text) {
    bool ok = false;
    const quint32 id = text.toUInt(&ok, 10);
    // Digits only: "+1" or " 1" name nothing.
    if (!ok || text.isEmpty() || !text.front().isDigit() || text.size() > 10) {
        return std::nullopt;
    }
    return id;
}

QByteArray PngOf(const DibImage& image) {
    const std::vector<std::uint32_t> pixels = image.ToArgb32();
    const QImage wrapped(reinterpret_cast<const uchar*>(pixels.data()), image.Width(), image.Height(),
                         image.Width() * 4, QImage::Format_RGB32);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    wrapped.save(&buffer, "PNG");
    return png;
}

} // namespace

CWebServer::CWebServer(IDisplaySource& source, ITextMetrics& metrics, const IFontCatalogue& fonts,
                       std::string configFolder, const CWebLimits& limits, QObject* parent)
    : QAbstractHttpServer(parent), m_configFolder(configFolder), m_limits(limits),
      m_views(source, metrics, fonts, std::move(configFolder), limits), m_spectators(TodaysRecordFile) {
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &CWebServer::AcceptLiveConnections);
}

CWebServer::~CWebServer() = default;

bool CWebServer::Listen(const QString& address, int port) {
    const QHostAddress host = address.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(address);
    const QString shown = address.isEmpty() ? QStringLiteral("every interface") : address;
    if (host.isNull()) {
        m_error = QStringLiteral("\"%1\" is not an IP address").arg(address);
    } else if (port < 0 || port > 65535) {
        m_error = QStringLiteral("port %1 is outside 1 to 65535").arg(port);
    } else {
        auto* tcp = new CGuardedTcpServer(m_limits, this);
        if (tcp->listen(host, static_cast<quint16>(port))) {
            m_tcp = tcp;
            bind(m_tcp);
            m_error.clear();
            WriteLog(0, "Web display: listening on %s port %d", shown.toUtf8().constData(),
                     m_tcp->serverPort());
            return true;
        }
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
    return IsListening() ? m_tcp->serverPort() : 0;
}

int CWebServer::OpenConnections() const {
    return m_tcp ? m_tcp->OpenConnections() : 0;
}

namespace {

void Answer(QHttpServerResponder& responder, const QByteArray& body, const QByteArray& type,
            Status status = Status::Ok) {
    responder.write(
        body, {{"Content-Type", type}, {"Cache-Control", "no-store"}, {"X-Content-Type-Options", "nosniff"}},
        status);
}

QByteArray MessagePage(Status status, const TextPair& text) {
    const QString message = QString::fromStdString(Cp1252ToUtf8(Tr(text))).toHtmlEscaped();
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Brevane</title></head>"
                          "<body style=\"font-family:sans-serif\"><h1>%1</h1><p>%2</p></body></html>")
        .arg(static_cast<int>(status))
        .arg(message)
        .toUtf8();
}

void AnswerMessage(QHttpServerResponder& responder, Status status, const TextPair& text) {
    Answer(responder, MessagePage(status, text), "text/html; charset=utf-8", status);
}

} // namespace

bool CWebServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    const QString path = request.url().path();
    if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0) {
        // True hands the connection over to the WebSocket side, unanswered; false answers 404.
        return path == QLatin1String("/live") &&
               ReadRequestedView(request.url()).error == ViewRequestError::None;
    }
    QHttpServerResponder responder = makeResponder(request, socket);
    if (request.method() != QHttpServerRequest::Method::Get) {
        responder.write({{"Allow", "GET"}, {"Content-Length", "0"}}, Status::MethodNotAllowed);
    } else if (path == QLatin1String("/")) {
        AnswerPage(responder, request);
    } else if (path == QLatin1String("/display.js")) {
        Answer(responder, WebResource("display.js"), "text/javascript; charset=utf-8");
    } else if (path.startsWith(QLatin1String("/font/"))) {
        AnswerFont(responder, path.mid(6));
    } else if (path.startsWith(QLatin1String("/picture/"))) {
        AnswerPicture(responder, path.mid(9));
    } else if (!m_spectators.Answer(request, responder)) {
        AnswerMessage(responder, Status::NotFound, kNotFound);
    }
    if (m_tcp) {
        m_tcp->Answered(socket);
    }
    return true;
}

void CWebServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    QHttpServerResponder responder = makeResponder(request, socket);
    AnswerMessage(responder, Status::NotFound, kNotFound);
}

CViewRequestResult CWebServer::ReadRequestedView(const QUrl& url) const {
    const QUrlQuery query(url);
    return ReadViewRequest(QueryValue(query, "config"), QueryValue(query, "size"), m_configFolder);
}

void CWebServer::AnswerPage(QHttpServerResponder& responder, const QHttpServerRequest& request) {
    const CViewRequestResult view = ReadRequestedView(request.url());
    if (view.error == ViewRequestError::UnknownConfig) {
        AnswerMessage(responder, Status::NotFound, kUnknownConfig);
    } else if (view.error == ViewRequestError::BadSize) {
        AnswerMessage(responder, Status::BadRequest, kBadSize);
    } else {
        Answer(responder, WebResource("index.html"), "text/html; charset=utf-8");
    }
}

void CWebServer::AnswerFont(QHttpServerResponder& responder, const QString& text) {
    const std::optional<quint32> id = ReadId(text);
    const std::optional<std::string> path =
        id && *id <= 0xFFFF ? m_views.Resources().FontPath(static_cast<std::uint16_t>(*id)) : std::nullopt;
    if (!path) {
        AnswerMessage(responder, Status::NotFound, kNotFound);
        return;
    }
    auto cached = m_fontFiles.find(static_cast<quint16>(*id));
    if (cached == m_fontFiles.end()) {
        QFile file(QString::fromStdString(*path));
        cached = m_fontFiles.insert(static_cast<quint16>(*id),
                                    file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    if (cached->isEmpty()) {
        AnswerMessage(responder, Status::NotFound, kNotFound);
        return;
    }
    Answer(responder, *cached, "font/ttf");
}

void CWebServer::AnswerPicture(QHttpServerResponder& responder, const QString& text) {
    const std::optional<quint32> id = ReadId(text);
    const std::shared_ptr<const DibImage> image = id ? m_views.Resources().Image(*id) : nullptr;
    if (!image) {
        AnswerMessage(responder, Status::NotFound, kNotFound);
        return;
    }
    Answer(responder, PngOf(*image), "image/png");
}

void CWebServer::AcceptLiveConnections() {
    while (hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = nextPendingWebSocketConnection();
        if (m_tcp) {
            m_tcp->Upgraded(socket->peerAddress(), socket->peerPort());
        }
        // Checked before the upgrade; a configuration file removed meanwhile is refused here.
        const CViewRequestResult view = ReadRequestedView(socket->requestUrl());
        if (view.error != ViewRequestError::None) {
            QWebSocket* refused = socket.release();
            refused->close(QWebSocketProtocol::CloseCodePolicyViolated);
            refused->deleteLater();
            continue;
        }
        m_views.Add(std::move(socket), view.request);
    }
}
