#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>
#include <QTimer>

#include "display/DisplayView.h"
#include "display/DrawResources.h"
#include "display/ViewRequest.h"
#include "platform/FileStamp.h"
#include "web/WebLimits.h"

class CLiveClient;
class IDisplaySource;
class IFontCatalogue;
class ITextMetrics;
class QWebSocket;

// The views the pages show, each drawn once for all its pages: the window's configuration or a
// .mon file of the configuration folder, at a design size. Every frame the views with pages are
// drawn again and a drawing that changed goes to each of their pages. A view lives while it has
// pages.
class CLiveViews : public QObject {
    Q_OBJECT

public:
    // The window repaints a streaming list at most 25 times a second; the pages follow as often.
    static constexpr int kFrameMs = 40;
    // A .mon file is looked at again this often and read again when it changed.
    static constexpr int kConfigCheckMs = 1000;

    CLiveViews(IDisplaySource& source, ITextMetrics& metrics, const IFontCatalogue& fonts,
               std::string configFolder, const CWebLimits& limits, QObject* parent = nullptr);
    ~CLiveViews() override;

    // A new page of that view: it gets the run's greeting and the current drawing at once.
    void Add(std::unique_ptr<QWebSocket> socket, const CViewRequest& request);

    CDrawResources& Resources() { return m_resources; }
    int Pages() const;
    // Views with at least one page.
    int Views() const;
    // Draws every view now and sends what changed (the frame timer's work).
    void Frame();

private:
    struct View;

    View& ViewFor(const CViewRequest& request);
    void Refresh(View& view);
    void Remove(CLiveClient* client);
    void Watch();
    QString Greeting() const;

    IDisplaySource& m_source;
    ITextMetrics& m_metrics;
    const IFontCatalogue& m_fonts;
    std::string m_configFolder;
    CWebLimits m_limits;
    CDrawResources m_resources;
    std::vector<std::unique_ptr<View>> m_views;
    // Tells a page after a restart of the program that its fonts and pictures are stale.
    QString m_run;
    QTimer m_frameTimer;
    QTimer m_watchTimer;
};
