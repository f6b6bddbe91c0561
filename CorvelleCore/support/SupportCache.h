#pragma once

#include "foundation/JsonForward.h"
#include "support/SignedSupportCatalog.h"

#include <QByteArray>
#include <QString>

#include <map>

namespace corvelle {

// The last verified sponsor catalog with its payment images, as "verified-cache.json" keeps it. Everything
// in it is verified again before it is shown.
struct SupportCache {
    SignedSupportCatalog envelope;
    // The image bytes exactly as downloaded, by method id.
    std::map<QString, QByteArray> images;

    // One compact object: "envelope" as the catalog's envelope, "images" with one standard base64 string per
    // method id; both required.
    void toJson(Json::Writer& out) const;
    static SupportCache fromJson(const Json::Value& value);
    QByteArray encoded() const;
    // Throws DecodingError.
    static SupportCache decode(const QByteArray& bytes);
};

} // namespace corvelle
