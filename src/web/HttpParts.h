#pragma once

#include <optional>
#include <span>
#include <string>

#include <QByteArray>
#include <QHttpServerResponder>

class QHttpServerRequest;
class QString;
class QUrlQuery;

// Pieces every page of the web server uses.

// A file of the pages, built into the program under ":/web/"; empty when there is none.
QByteArray WebResource(const char* name);
// The same, an HTML page marked with the program's language (`<html lang="en">` becomes "fr" in
// French), which its script speaks.
QByteArray LocalisedWebResource(const char* name);

// One file of a page: the address it answers, its name under ":/web/" and its content type.
struct CPageFile {
    const char* path;
    const char* resource;
    const char* type;
};

// The file of the page at that address; null when none is.
const CPageFile* FindPageFile(std::span<const CPageFile> files, const QString& path);

// A file of one of the program's pages: never kept by a cache, loading only what the page's
// content policy allows, and naming no address to others.
void AnswerPageFile(QHttpServerResponder& responder, const QByteArray& body, const CPageFile& file,
                    const char* contentPolicy);

// JSON for the program's own pages (no other origin reads it), never kept by a cache.
void AnswerPageJson(QHttpServerResponder& responder, const QByteArray& json,
                    QHttpServerResponder::StatusCode status);

// The decoded value of a query item, in UTF-8; none when the address does not name it.
std::optional<std::string> QueryValue(const QUrlQuery& query, const QString& key);

// Where the relay in front of the program hands out the live channels ("/relay"), as the relay's
// configuration tells the program in the request header X-Brevane-Relay; empty when no relay
// stands in front or the header is not a plain path.
QByteArray RelayPath(const QHttpServerRequest& request);

// The page with the relay's path put on its element that first carries `attribute`, for its
// script to subscribe there; the page as it is without a relay.
QByteArray WithRelayPath(QByteArray page, const QByteArray& attribute, const QByteArray& relayPath);
