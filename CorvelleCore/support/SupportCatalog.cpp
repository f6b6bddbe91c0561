/*
 * Reads the sponsor catalog's payload from JSON into plain values and fails on a member that is
 * absent or of the wrong form. It judges form only: ids, revision, dates and brand are left to
 * SignedSupportCatalog::verified, which calls decode after the signature check.
 */
#include "support/SupportCatalog.h"

#include "foundation/Json.h"
#include "support/SupportJson.h"

#include <QUrl>

namespace corvelle {

namespace {

QString toURL(const Json::Value& value, std::string_view context) {
    QString text = Json::toString(value, context);
    // QUrl serves as a check alone; the text goes on as the catalog wrote it, so approvedURL later
    // judges that spelling and not one QUrl has normalised. Empty text is refused here.
    if (!QUrl(text, QUrl::StrictMode).isValid()) {
        Json::fail(context, "expected a URL");
    }
    return text;
}

} // namespace

QString SupportMethod::title() const {
    return id == u"wechat" ? QStringLiteral("微信") : QStringLiteral("支付宝");
}

SupportMethod SupportMethod::fromJson(const Json::Value& value) {
    const Json::Value& object = Json::toObject(value, "method");
    SupportMethod method;
    method.id = Json::required(object, "id", Json::toString);
    method.imageURL = Json::required(object, "imageURL", toURL);
    method.sha256 = Json::required(object, "sha256", Json::toString);
    return method;
}

SupportCatalog SupportCatalog::fromJson(const Json::Value& value) {
    const Json::Value& object = Json::toObject(value, "catalog");
    SupportCatalog catalog;
    catalog.schemaVersion = Json::required(object, "schemaVersion", Json::toInteger<std::int64_t>);
    catalog.revision = Json::required(object, "revision", Json::toInteger<std::int64_t>);
    catalog.issuedAt = Json::required(object, "issuedAt", SupportJson::toDateSince1970);
    catalog.expiresAt = Json::required(object, "expiresAt", SupportJson::toDateSince1970);
    catalog.brand = Json::required(object, "brand", Json::toString);
    // An empty array gets through here; verified refuses it.
    for (const Json::Value& element : Json::required(object, "methods", Json::toArray)) {
        catalog.methods.push_back(SupportMethod::fromJson(element));
    }
    return catalog;
}

SupportCatalog SupportCatalog::decode(const QByteArray& bytes) {
    return fromJson(Json::parseObject(bytes).root());
}

} // namespace corvelle
