/*
 * Supplies the product's endpoint and builds the catalog address from an endpoint's parts, leaving
 * out port 443 because https implies it, while 8443 would follow the host.
 */
#include "support/SupportEndpoint.h"

#include "support/SupportProduct.h"

namespace corvelle {

SupportEndpoint SupportEndpoint::product() {
    return {QString::fromLatin1(SupportProduct::webHost.data(),
                                static_cast<qsizetype>(SupportProduct::webHost.size())),
            443};
}

QString SupportEndpoint::catalogURL() const {
    const QString authority = port == 443 ? host : host + u':' + QString::number(port);
    return QStringLiteral("https://") + authority + QStringLiteral("/support/v1/catalog.json");
}

} // namespace corvelle
