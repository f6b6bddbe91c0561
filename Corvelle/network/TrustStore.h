#pragma once

#include <QList>
#include <QSslCertificate>

#include <optional>

namespace corvelle::TrustStore {

// The certificate authorities that TLS peers are checked against. When SSL_CERT_FILE or SSL_CERT_DIR is set
// (the OpenSSL convention; SSL_CERT_DIR may list several folders separated by ":"), the certificates found
// there are the whole trust store, so a file that holds none trusts nobody. With neither set there is no
// list: the system's own store applies.
std::optional<QList<QSslCertificate>> fromEnvironment();

} // namespace corvelle::TrustStore
