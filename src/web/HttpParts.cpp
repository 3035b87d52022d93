#include "web/HttpParts.h"

#include <QFile>
#include <QUrlQuery>

QByteArray WebResource(const char* name) {
    QFile file(QStringLiteral(":/web/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::optional<std::string> QueryValue(const QUrlQuery& query, const QString& key) {
    if (!query.hasQueryItem(key)) {
        return std::nullopt;
    }
    return query.queryItemValue(key, QUrl::FullyDecoded).toStdString();
}
