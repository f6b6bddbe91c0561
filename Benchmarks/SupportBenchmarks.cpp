#include "TestSigningKey.h"
#include "TestSupportCatalog.h"
#include "foundation/Sha256.h"
#include "support/SignedSupportCatalog.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QTimeZone>

#include <benchmark/benchmark.h>

using namespace corvelle;

namespace {

// A payment code as the payment apps export it: a QR code of 41 modules, 16 pixels each, in dark green on a
// background with the faint grain of a rendered picture, which keeps the PNG at a typical size.
QByteArray paymentCode(quint32 seed) {
    constexpr int modules = 41;
    constexpr int pixels = 16;
    QRandomGenerator random(seed);
    QImage image(modules * pixels, modules * pixels, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = random.bounded(3);
            line[x] = qRgb(250 - grain, 250 - grain, 248 - grain);
        }
    }
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            if (random.bounded(2)) {
                for (int row = 0; row < pixels; ++row) {
                    std::fill_n(reinterpret_cast<QRgb*>(image.scanLine(y * pixels + row)) + x * pixels,
                                pixels, qRgb(18, 96, 64));
                }
            }
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// The checks of a downloaded or cached catalog with both payment methods: the envelope's signature, the
// payload's decoding and checks, and each image's size and digest. Goal: under 1 ms.
static void BM_SupportCatalogVerification(benchmark::State& state) {
    const test::TestSigningKey key;
    const QByteArray wechat = paymentCode(1);
    const QByteArray alipay = paymentCode(2);
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1'770'000'000, QTimeZone::utc());
    const QString assets = QStringLiteral("https://corvelle.app/support/assets/");
    const test::TestSupportCatalog catalog{
        .revision = 12,
        .issuedAt = at.addDays(-3),
        .expiresAt = at.addDays(87),
        .methods = {
            {QStringLiteral("wechat"), assets + QStringLiteral("wechat-12.png"), Sha256::hex(wechat)},
            {QStringLiteral("alipay"), assets + QStringLiteral("alipay-12.png"), Sha256::hex(alipay)}}};
    const SignedSupportCatalog envelope = catalog.signedWith(key);
    for (auto _ : state) {
        const SupportCatalog verified = envelope.verified(key.publicKey(), at, 11);
        SignedSupportCatalog::verifyImage(wechat, verified.methods[0]);
        SignedSupportCatalog::verifyImage(alipay, verified.methods[1]);
        benchmark::DoNotOptimize(verified);
    }
    state.counters["imageBytes"] = static_cast<double>(wechat.size() + alipay.size());
}
BENCHMARK(BM_SupportCatalogVerification);
