/*
 * Joins the PEM certificates from the file, then from each folder, into one list, in that order.
 */
#include "network/TrustStore.h"

#include <QDir>
#include <QString>

namespace corvelle::TrustStore {

std::optional<QList<QSslCertificate>> fromEnvironment() {
    const QString file = qEnvironmentVariable("SSL_CERT_FILE");
    const QString folders = qEnvironmentVariable("SSL_CERT_DIR");
    // A variable that is set but empty counts as not set.
    if (file.isEmpty() && folders.isEmpty()) {
        return std::nullopt;
    }
    QList<QSslCertificate> certificates;
    if (!file.isEmpty()) {
        certificates +=
            QSslCertificate::fromPath(file, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
    }
    // For example "/a::/b" gives "/a" and "/b"; an empty part would otherwise search the working
    // directory.
    for (const QString& folder : folders.split(u':', Qt::SkipEmptyParts)) {
        certificates += QSslCertificate::fromPath(QDir(folder).filePath(QStringLiteral("*")), QSsl::Pem,
                                                  QSslCertificate::PatternSyntax::Wildcard);
    }
    return certificates;
}

} // namespace corvelle::TrustStore
