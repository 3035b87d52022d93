#pragma once

#include <memory>
#include <string>

#include <QAbstractHttpServer>
#include <QHash>
#include <QString>

#include "web/LiveViews.h"
#include "web/SpectatorPage.h"
#include "web/WebLimits.h"

class CGuardedTcpServer;
class IDisplaySource;
class IFontCatalogue;
class ITextMetrics;
class QHttpServerRequest;
class QHttpServerResponder;
class QTcpSocket;
class QUrl;

// The browser display's server on the Qt event loop: the page ("/" with "config" and "size"), its
// script, the font files and pictures its drawings name by identifier, and the live drawings over
// a WebSocket ("/live"); and the spectators' page, a plain GET of "/live" and what it loads
// (SpectatorPage.h). Only GET is answered and only those; nothing is looked up by a path taken
// from a request.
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

    CLiveViews& Views() { return m_views; }
    int OpenConnections() const;

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    CViewRequestResult ReadRequestedView(const QUrl& url) const;
    void AnswerPage(QHttpServerResponder& responder, const QHttpServerRequest& request);
    void AnswerFont(QHttpServerResponder& responder, const QString& id);
    void AnswerPicture(QHttpServerResponder& responder, const QString& id);
    void AcceptLiveConnections();

    std::string m_configFolder;
    CWebLimits m_limits;
    CLiveViews m_views;
    CSpectatorPage m_spectators;
    CGuardedTcpServer* m_tcp = nullptr;
    QString m_error;
    // Font files read once: a page loads each of them when it starts.
    QHash<quint16, QByteArray> m_fontFiles;
};
