#pragma once

#include <optional>
#include <string>

#include <QByteArray>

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
