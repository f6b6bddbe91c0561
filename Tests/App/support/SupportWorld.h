#pragma once

#include "DesktopFixture.h"
#include "LocalHttpsServer.h"
#include "TempDir.h"
#include "TestSupportCatalog.h"
#include "support/SupportService.h"
#include "support/SupportSleeper.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace corvelle::test {

// Image bytes as a server hands them out.
QByteArray pngImage(int width, int height);
QByteArray jpegImage(int width, int height);
// A GIF that decodes, written without compression.
QByteArray gifImage(int width, int height);

// An answer of 200 with the body.
TestRoute answering(const QByteArray& body);
// A connection closed instead of an answer.
TestRoute dropping();

// Every wait asked of the sleeper, with its callback; the test wakes them.
struct SleepLog {
    struct Wait {
        double seconds;
        std::function<void()> woken;
        // Gone once the service cancelled the wait.
        QPointer<QObject> handle;
    };

    // Wakes the wait unless it was cancelled.
    void wake(std::size_t index);

    std::vector<Wait> waits;
};

class LoggingSleeper final : public SupportSleeper {
public:
    explicit LoggingSleeper(SleepLog& log) : log_(log) {}
    std::unique_ptr<QObject> sleep(double seconds, std::function<void()> woken) override;

private:
    SleepLog& log_;
};

// The support service against the local HTTPS server: a key the test made, in SupportPublicKey.txt of a
// temporary folder, the server's authority trusted through SSL_CERT_FILE, the support folder beside it, a
// clock the test sets and the sleeper's waits logged.
class SupportWorld {
public:
    SupportWorld();

    SupportEndpoint endpoint() const;
    QString supportFolder() const { return folder.file(QStringLiteral("Support")); }
    QString reminderPath() const { return supportFolder() + QStringLiteral("/reminder.json"); }
    QString cachePath() const { return supportFolder() + QStringLiteral("/verified-cache.json"); }
    QString keyPath() const { return folder.file(QStringLiteral("SupportPublicKey.txt")); }
    QString imageURL(const QString& name) const;

    // A catalog valid now for 30 days, of the given revision, with one method per image: the image is served
    // at /support/assets/<id>.png and its digest is in the catalog.
    TestSupportCatalog catalog(std::int64_t revision, const std::map<QString, QByteArray>& images);
    // Serves the envelope at the catalog's address.
    void publish(const SignedSupportCatalog& envelope);
    void publish(const TestSupportCatalog& catalog) { publish(catalog.signedWith(key)); }

    SupportService::Options options();
    std::unique_ptr<SupportService> make() { return std::make_unique<SupportService>(options()); }
    // Runs the service's load to its end.
    static void load(SupportService& service);

    // The paths of the requests the server read since the given number of them.
    QList<QByteArray> pathsSince(qsizetype start = 0) const;

    ScopedEnvironment environment;
    TempDir folder;
    TestCertificateAuthority authority{QStringLiteral("Corvelle Support Test CA")};
    LocalHttpsServer server{authority};
    TestSigningKey key;
    QDateTime now;
    SleepLog sleeps;
};

} // namespace corvelle::test
