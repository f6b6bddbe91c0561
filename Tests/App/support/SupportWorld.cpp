/*
 * Builds the surroundings in which the tests run a support service: image bytes, a key file, a
 * signed catalog and the routes that serve them. The constructor prepares the files and the
 * environment, catalog registers the images, and publish puts the signed envelope on the server. A
 * service made from options takes its clock and sleeper from this object, so it must not outlive
 * it.
 */
#include "support/SupportWorld.h"

#include "EventLoopWait.h"
#include "foundation/Base64.h"
#include "foundation/Sha256.h"

#include <QBuffer>
#include <QImage>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace corvelle::test {

namespace {

// Draws black dots 16 apart on every eighth row, shifted by 8 on every other one of them: row 0
// starts at x = 0, row 8 at x = 8, row 16 at x = 0 again.
QByteArray encodedImage(int width, int height, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < height; y += 8) {
        for (int x = (y / 8) % 2 * 8; x < width; x += 16) {
            image.setPixel(x, y, qRgb(0, 0, 0));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Writes the low byte first: 300 is 0x012c and becomes 2c 01. Values above 65535 lose their upper
// bits.
void appendLittleEndian(QByteArray& bytes, int value) {
    bytes.append(static_cast<char>(value & 0xff));
    bytes.append(static_cast<char>((value >> 8) & 0xff));
}

} // namespace

QByteArray pngImage(int width, int height) {
    return encodedImage(width, height, "PNG");
}

QByteArray jpegImage(int width, int height) {
    return encodedImage(width, height, "JPEG");
}

QByteArray gifImage(int width, int height) {
    QByteArray gif("GIF89a");
    appendLittleEndian(gif, width);
    appendLittleEndian(gif, height);
    // A global colour table of 128 grey levels.
    gif.append("\xf6\x00\x00", 3);
    for (int i = 0; i < 128; ++i) {
        gif.append(3, static_cast<char>(i * 2));
    }
    gif.append(',');
    appendLittleEndian(gif, 0);
    appendLittleEndian(gif, 0);
    appendLittleEndian(gif, width);
    appendLittleEndian(gif, height);
    gif.append('\0');
    // Codes of 8 bits: 128 clears the table often enough that it never grows a bit, 129 ends.
    constexpr int minimumCodeSize = 7;
    // Each code fills a whole byte, so no bit packing is needed. After a clear, the first pixel
    // adds no table entry and the next 99 fill 130 to 228, which stays below 256 and keeps the
    // width at 8 bits.
    QByteArray codes;
    for (int pixel = 0; pixel < width * height; ++pixel) {
        if (pixel % 100 == 0) {
            codes.append(static_cast<char>(128));
        }
        codes.append(static_cast<char>(pixel % 128));
    }
    codes.append(static_cast<char>(129));
    gif.append(static_cast<char>(minimumCodeSize));
    // A block holds at most 255 bytes behind its length byte. 100 by 100 pixels make 10101 codes,
    // thus 39 full blocks and one of 156; the zero byte after the loop ends the list.
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        gif.append(static_cast<char>(block.size()));
        gif.append(block);
    }
    gif.append('\0');
    gif.append(';');
    return gif;
}

TestRoute answering(const QByteArray& body) {
    TestRoute route;
    route.body = body;
    return route;
}

TestRoute dropping() {
    TestRoute route;
    route.drop = true;
    return route;
}

void SleepLog::wake(std::size_t index) {
    // An index with no logged wait throws std::out_of_range instead of passing silently.
    if (waits.at(index).handle) {
        waits[index].woken();
    }
}

// No timer runs here. The caller owns the returned object and cancels by destroying it, which
// clears the logged pointer that wake checks.
std::unique_ptr<QObject> LoggingSleeper::sleep(double seconds, std::function<void()> woken) {
    auto handle = std::make_unique<QObject>();
    log_.waits.push_back({seconds, std::move(woken), handle.get()});
    return handle;
}

SupportWorld::SupportWorld() : now(QDateTime::fromSecsSinceEpoch(1'770'000'000, QTimeZone::utc())) {
    ensureGuiApplication();
    const QString trusted = folder.file(QStringLiteral("test-ca.pem"));
    writeFile(trusted, authority.pem());
    environment.set("SSL_CERT_FILE", trusted);
    environment.unset("SSL_CERT_DIR");
    writeFile(keyPath(), Base64::encode(key.publicKey()).toLatin1() + "\n");
}

SupportEndpoint SupportWorld::endpoint() const {
    return {QStringLiteral("127.0.0.1"), server.port()};
}

QString SupportWorld::imageURL(const QString& name) const {
    return server.url(QStringLiteral("/support/assets/") + name).toString();
}

TestSupportCatalog SupportWorld::catalog(std::int64_t revision, const std::map<QString, QByteArray>& images) {
    TestSupportCatalog catalog{
        .revision = revision, .issuedAt = now.addDays(-1), .expiresAt = now.addDays(30)};
    // The digest comes from the very bytes the route serves. Names end in .png whatever the
    // format, so a JPEG for alipay is served as alipay.png too.
    for (const auto& [id, bytes] : images) {
        const QString name = id + QStringLiteral(".png");
        catalog.methods.push_back({id, imageURL(name), Sha256::hex(bytes)});
        server.route("/support/assets/" + name.toUtf8(), answering(bytes));
    }
    return catalog;
}

void SupportWorld::publish(const SignedSupportCatalog& envelope) {
    server.route("/support/v1/catalog.json", answering(envelope.encoded()));
}

SupportService::Options SupportWorld::options() {
    return {.directory = supportFolder(),
            .publicKeyResource = keyPath(),
            .endpoint = endpoint(),
            .transport = nullptr,
            .sleeper = std::make_unique<LoggingSleeper>(sleeps),
            .existingInstallation = true,
            .clock = [this] { return now; }};
}

void SupportWorld::load(SupportService& service) {
    QCoro::Task<> task = service.load();
    EXPECT_TRUE(waitUntil([&task] { return task.isReady(); }));
}

QList<QByteArray> SupportWorld::pathsSince(qsizetype start) const {
    QList<QByteArray> paths;
    for (const LoggedRequest& request : server.requests().mid(start)) {
        paths.append(request.path);
    }
    return paths;
}

} // namespace corvelle::test
