#pragma once

#include <optional>
#include <string>

#include <QByteArray>

class QHttpServerRequest;
class QString;
class QUrlQuery;

// Pieces every page of the web server uses.

// A file of the pages, built into the program under ":/web/"; empty when there is none.
QByteArray WebResource(const char* name);
// The same, an HTML page marked with the program's language (`<html lang="en">` becomes "fr" in
// French), which its script speaks.
QByteArray LocalisedWebResource(const char* name);

// The decoded value of a query item, in UTF-8; none when the address does not name it.
std::optional<std::string> QueryValue(const QUrlQuery& query, const QString& key);

// Where the relay in front of the program hands out the live channels ("/relay"), as the relay's
// configuration tells the program in the request header X-Brevane-Relay; empty when no relay
// stands in front or the header is not a plain path.
QByteArray RelayPath(const QHttpServerRequest& request);

// The page with the relay's path put on its element that first carries `attribute`, for its
// script to subscribe there; the page as it is without a relay.
QByteArray WithRelayPath(QByteArray page, const QByteArray& attribute, const QByteArray& relayPath);
