#include "web/HttpParts.h"

#include <QFile>
#include <QUrlQuery>

#include "base/Language.h"

QByteArray WebResource(const char* name) {
    QFile file(QStringLiteral(":/web/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray LocalisedWebResource(const char* name) {
    QByteArray text = WebResource(name);
    if (IsFrench() && QByteArray(name).endsWith(".html")) {
        text.replace("<html lang=\"en\">", "<html lang=\"fr\">");
    }
    return text;
}

std::optional<std::string> QueryValue(const QUrlQuery& query, const QString& key) {
    if (!query.hasQueryItem(key)) {
        return std::nullopt;
    }
    return query.queryItemValue(key, QUrl::FullyDecoded).toStdString();
}
