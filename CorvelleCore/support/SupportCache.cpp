#include "support/SupportCache.h"

#include "foundation/Base64.h"
#include "foundation/Json.h"
#include "support/SupportJson.h"

namespace corvelle {

void SupportCache::toJson(Json::Writer& out) const {
    out.beginObject();
    out.key("envelope");
    envelope.toJson(out);
    out.key("images").beginObject();
    // Method ids of a verified catalog: plain ASCII names, so they need no escaping as keys.
    for (const auto& [id, bytes] : images) {
        out.key(id.toStdString()).string(Base64::encode(bytes));
    }
    out.endObject();
    out.endObject();
}

SupportCache SupportCache::fromJson(const Json::Value& value) {
    const Json::Value& object = Json::toObject(value, "cache");
    SupportCache cache;
    cache.envelope = Json::required(object, "envelope", SignedSupportCatalog::fromJson);
    const Json::Value* images = Json::find(object, "images");
    if (!images) {
        Json::fail("images", "missing member");
    }
    // Of repeated ids the last one counts, as for every other member.
    for (const auto& member : Json::toObject(*images, "images").GetObject()) {
        cache.images[QString::fromUtf8(member.name.GetString(),
                                       static_cast<qsizetype>(member.name.GetStringLength()))] =
            SupportJson::toBase64Bytes(member.value, "images");
    }
    return cache;
}

QByteArray SupportCache::encoded() const {
    return Json::encode(*this);
}

SupportCache SupportCache::decode(const QByteArray& bytes) {
    return fromJson(Json::parseObject(bytes).root());
}

} // namespace corvelle
