#include "settings/SettingsDocument.h"

#include "foundation/Json.h"

namespace corvelle::SettingsDocument {

QByteArray encode(const Configuration& configuration) {
    return Json::encode(configuration.validated(), Json::Writer::Layout::indented);
}

Configuration decode(const QByteArray& bytes) {
    return Configuration::fromJson(Json::parseObject(bytes).root());
}

} // namespace corvelle::SettingsDocument
