#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include <QAbstractHttpServer>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "config/ThrottledLog.h"
#include "web/AnnouncerPage.h"
#include "web/FeedStream.h"
#include "web/LiveViews.h"
#include "web/RelayPublisher.h"
#include "web/RemoteControl.h"
#include "web/SpectatorPage.h"
#include "web/UpgradedSocket.h"
#include "web/WebLimits.h"

class CAnnouncer;
class CGuardedTcpServer;
class IDisplaySource;
class IFontCatalogue;
class ITextMetrics;
class QHttpServerRequest;
class QHttpServerResponder;
class QTcpSocket;
class QUrl;

// The browser display's server on the Qt event loop: the display page ("/" with "config", "size"
// and "lines") and the stream overlay ("/overlay", the same without the screen's background), their
// script, the font files and pictures their drawings name by identifier, the live drawings over a
// WebSocket, and the results feed for other programs ("/api/..."); and the spectators' page, a plain
// GET of "/live" and what it loads (SpectatorPage.h); the speaker's screen, "/announcer"
// (AnnouncerPage.h); and the operator's remote, "/control"
// (RemoteControl.h), whose commands alone come by POST. Only those are answered; nothing
// is looked up by a path taken from a request. Routes() and LiveRoutes() list the addresses of the
// display and the feed. With a relay in front (nginx with nchan), the feed and the drawings are
// published to it once; the relay tells of a subscriber to a view on "/relay/asked/display" or
// "/relay/asked/overlay" with the page's query, and the pages it serves learn where to subscribe
// (HttpParts.h).
class DibImage;

class CWebServer : public QAbstractHttpServer {
    Q_OBJECT

public:
    CWebServer(IDisplaySource& source, ITextMetrics& metrics, const IFontCatalogue& fonts,
               std::string configFolder, const CWebLimits& limits = {}, QObject* parent = nullptr);
    ~CWebServer() override;

    // Listens on the address (empty: every interface) and port (0: any free one), and logs at
    // level 0 where, or why it cannot; the error text stays for the operator.
    bool Listen(const QString& address, int port);
    bool IsListening() const;
    quint16 Port() const;
    QString ErrorText() const { return m_error; }

    // Publishes the feed and the asked views through a relay from now on.
    void StartRelay(const CRelayPublisher::Options& options);
    // Stops publishing; what waited unsent is dropped.
    void StopRelay();
    CRelayPublisher* Relay() const { return m_relay.get(); }

    CLiveViews& Views() { return m_views; }
    CFeedStream& Feed() { return m_feed; }
    CRemoteControl& Remote() { return m_remote; }
    // What the speaker's screen ("/announcer") shows; none until it is given.
    void SetAnnouncer(const CAnnouncer* announcer) { m_announcer.SetAnnouncer(announcer); }
    int OpenConnections() const;

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    // Answers a GET; `rest` is what of the path follows a prefix route.
    using Answerer = void (CWebServer::*)(QHttpServerResponder& responder, const QHttpServerRequest& request,
                                          const QString& rest);
    struct Route {
        const char* path;
        // The path begins with it (and something follows), or is it.
        bool prefix;
        Answerer answer;
    };
    // What a WebSocket on each path receives.
    enum class Live {
        DisplayPage,
        OverlayPage,
        Feed,
    };
    struct LiveRoute {
        const char* path;
        Live kind;
    };

    static std::span<const Route> Routes();
    static std::span<const LiveRoute> LiveRoutes();
    static const Route* FindRoute(const QString& path);
    static const LiveRoute* FindLiveRoute(const QString& path);

    CViewRequestResult ReadRequestedView(const QUrl& url, Live kind) const;
    bool AcceptsUpgrade(const QUrl& url) const;
    void AnswerDisplayPage(QHttpServerResponder& responder, const QHttpServerRequest& request,
                           const QString&);
    void AnswerOverlayPage(QHttpServerResponder& responder, const QHttpServerRequest& request,
                           const QString&);
    void AnswerViewPage(QHttpServerResponder& responder, const QHttpServerRequest& request, Live kind);
    void AnswerScript(QHttpServerResponder& responder, const QHttpServerRequest&, const QString&);
    void AnswerFont(QHttpServerResponder& responder, const QHttpServerRequest& request, const QString& id);
    void AnswerPicture(QHttpServerResponder& responder, const QHttpServerRequest& request, const QString& id);
    // The picture as a PNG file, encoded once; empty when it cannot be encoded.
    QByteArray PictureFile(quint32 id, const DibImage& image);
    void AnswerResults(QHttpServerResponder& responder, const QHttpServerRequest&, const QString&);
    void AnswerState(QHttpServerResponder& responder, const QHttpServerRequest&, const QString&);
    void AnswerRelayAsked(QHttpServerResponder& responder, const QHttpServerRequest& request,
                          const QString& kind);
    void AnswerUnknownApi(QHttpServerResponder& responder, const QHttpServerRequest&, const QString&);
    // Which run of the program a font or picture request names ("run"): one of this run may be
    // kept for good, one of another run is not served (identifiers start again on each run).
    enum class RunNamed {
        None,
        This,
        Other,
    };
    RunNamed NamedRun(const QHttpServerRequest& request) const;
    // Whether the request is turned away before anything answers it (another host's name, a
    // machine sending too many); then it is answered so, and its connection closes.
    bool Refused(const QHttpServerRequest& request, QTcpSocket* socket);
    void AcceptLiveConnections();
    void HandOverLiveConnections();
    void AcceptReader(CUpgradedSocket connection);
    void AcceptPage(CUpgradedSocket connection, Live kind);
    // Too much waits unsent to take on another large answer now.
    bool Busy() const;

    IDisplaySource& m_source;
    std::string m_configFolder;
    CWebLimits m_limits;
    // Outlives what publishes through it.
    std::unique_ptr<CRelayPublisher> m_relay;
    CLiveViews m_views;
    CFeedStream m_feed;
    CSpectatorPage m_spectators;
    CRemoteControl m_remote;
    CAnnouncerPage m_announcer;
    CGuardedTcpServer* m_tcp = nullptr;
    QString m_error;
    // Font files read once: a page loads each of them when it starts.
    QHash<quint16, QByteArray> m_fontFiles;
    QHash<quint32, QByteArray> m_pictureFiles;
    CThrottledLog m_refusedViews{"pages refused for a further layout or size"};
    // Says the refusals' counts and forgets idle machines.
    QTimer m_tidy;
    // A refused upgrade answered already: the HTTP server's "missing" answer is not added to it.
    QPointer<QTcpSocket> m_answeredAlready;
    // Upgraded, and handed to the pages or the feed in the next turn.
    std::vector<CUpgradedSocket> m_arriving;
    QTimer m_handOver;
};
