#include "SimulatedAccessibilityTrust.h"

#include "AtomicFile.h"
#include "Json.h"

#include <QJsonDocument>

#include <cerrno>

namespace corvelle {

namespace {
const QString fileName = QStringLiteral("accessibility.json");
} // namespace

SimulatedAccessibilityTrust::SimulatedAccessibilityTrust(const QString& stateFolder)
    : file_(stateFolder, fileName) {}

bool SimulatedAccessibilityTrust::isTrusted() {
    const std::optional<QByteArray> content = file_.read();
    if (!content) {
        return false;
    }
    try {
        return Json::required(Json::parseObject(*content), u"trusted", Json::toBool);
    } catch (const DecodingError&) {
        return false;
    }
}

void SimulatedAccessibilityTrust::setTrusted(const QString& stateFolder, bool trusted) {
    const QByteArray content = QJsonDocument(QJsonObject{{QStringLiteral("trusted"), trusted}}).toJson();
    if (!SimulatedStateFile(stateFolder, fileName).update([&](const auto&) { return content; })) {
        throw FileError(stateFolder + QLatin1Char('/') + fileName, EIO);
    }
}

} // namespace corvelle
