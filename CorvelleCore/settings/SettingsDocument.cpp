#include "settings/SettingsDocument.h"

#include "foundation/Json.h"

#include <QJsonDocument>

namespace corvelle::SettingsDocument {

QByteArray encode(const Configuration& configuration) {
    // QJsonObject keeps its keys in sorted order, so the indented form is sorted at every level.
    return QJsonDocument(configuration.validated().toJson()).toJson(QJsonDocument::Indented);
}

Configuration decode(const QByteArray& bytes) {
    return Configuration::fromJson(Json::parseObject(bytes));
}

} // namespace corvelle::SettingsDocument
