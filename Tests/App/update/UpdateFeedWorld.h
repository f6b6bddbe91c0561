/*
 * Sets up a local HTTPS update feed for a test: a certificate authority made for it, a server with
 * a certificate from that authority, and a key that signs the packages. The constructor writes the
 * authority to a file and points the environment at it, so clients made afterwards accept the
 * server. serveRelease() then publishes a feed and the package it describes, and a test may
 * replace either route afterwards to make the two disagree.
 */
#pragma once

#include "DesktopFixture.h"
#include "LocalHttpsServer.h"
#include "TempDir.h"
#include "TestSigningKey.h"
#include "foundation/Base64.h"

#include <QByteArray>
#include <QString>

namespace corvelle::test {

// A feed server on 127.0.0.1 whose certificate the clients trust through SSL_CERT_FILE, and the key that
// signs what it serves.
class UpdateFeedWorld {
public:
    UpdateFeedWorld() {
        writeFile(folder.file(QStringLiteral("test-ca.pem")), authority.pem());
        environment.set("SSL_CERT_FILE", folder.file(QStringLiteral("test-ca.pem")));
        // An inherited SSL_CERT_DIR would bring in a further folder of authorities, so it is
        // removed.
        environment.unset("SSL_CERT_DIR");
    }

    QString feedURL() const { return server.url(QStringLiteral("/appcast.xml")).toString(); }
    QString publicKey() const { return Base64::encode(key.publicKey()); }

    // The feed with one item of the version whose package is served at /corvelle_<display>.deb, signed by
    // `signer` (the world's key unless given).
    void serveRelease(const QByteArray& version, const QByteArray& display, const QByteArray& package,
                      const TestSigningKey* signer = nullptr) {
        // A display version of 9.9 gives /corvelle_9.9.deb, the path tests use to replace the
        // download.
        const QByteArray path = "/corvelle_" + display + ".deb";
        // Signature and length are taken from the package passed in. Replacing the download route
        // later leaves both as they were in the feed.
        const QByteArray signature = Base64::encode((signer ? *signer : key).sign(package)).toLatin1();
        TestRoute feed;
        feed.headers = {{"Content-Type", "application/rss+xml"}};
        feed.body = R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:corvelle="urn:com.marrowfell.corvelle:update"><channel><title>Corvelle</title>
<item><title>Corvelle )" +
                    display + "</title><corvelle:version>" + version +
                    "</corvelle:version><corvelle:shortVersionString>" + display +
                    "</corvelle:shortVersionString><description>Faster wheel &amp; "
                    "&lt;b&gt;notes&lt;/b&gt;</description>"
                    R"(<enclosure url=")" +
                    server.url(QString::fromLatin1(path)).toEncoded() + R"(" length=")" +
                    QByteArray::number(package.size()) + R"(" corvelle:edSignature=")" + signature +
                    R"("/></item></channel></rss>)";
        server.route("/appcast.xml", feed);
        TestRoute download;
        download.body = package;
        server.route(path, download);
    }

    ScopedEnvironment environment;
    TempDir folder;
    // Must stay above the server, which is built from it; members are initialized in the order of
    // their declaration.
    TestCertificateAuthority authority{QStringLiteral("Corvelle Test CA")};
    LocalHttpsServer server{authority};
    TestSigningKey key;
};

} // namespace corvelle::test
