/*
 * Checks how the update settings are judged before use. A map with a feed address and a public key
 * goes in, and out comes either nothing, when both are usable, or one of two messages. Missing,
 * empty or non-text values count as not configured, while values that are present but malformed
 * count as invalid. One table holds the cases, and each spoils a good pair in one place.
 */
#include "update/UpdateConfiguration.h"

#include "QtPrinters.h"
#include "foundation/Base64.h"

#include <QVariantMap>

#include <gtest/gtest.h>

namespace corvelle {
namespace {

const QString feedKey = QStringLiteral("CorvelleUpdateFeedURL");
const QString keyKey = QStringLiteral("CorvelleUpdatePublicKey");

// Gives the base64 text of a key with the wanted number of raw bytes, so the length cases differ
// in nothing but length.
QString keyOf(int bytes) {
    return Base64::encode(QByteArray(bytes, '\x5a'));
}

TEST(UpdateConfiguration, TheFirstFailingCheckDecidesTheIssue) {
    const QString feed = QStringLiteral("https://updates.example/corvelle/appcast.xml");
    const QString key = keyOf(32);
    // The first message is for settings that are not there, the second for settings that are there
    // but wrong. The table shows which of the two a given fault leads to.
    const std::optional<QString> unconfigured = QStringLiteral("更新服务尚未配置，目前不会自动联网检查。");
    const std::optional<QString> invalid = QStringLiteral("更新服务配置无效，请安装配置完整的版本。");
    struct Case {
        const char* name;
        QVariantMap info;
        std::optional<QString> issue;
    };
    // Takes QVariant and not QString so that a case can also put a number under either key.
    const auto with = [&](const QVariant& feedValue, const QVariant& keyValue) {
        return QVariantMap{{feedKey, feedValue}, {keyKey, keyValue}};
    };
    // The numbers 7 and 32 must count as not configured: QVariant would readily convert them to
    // text, and they would then be reported as invalid. An empty query or fragment is refused like
    // a filled one, so a bare "?" or "#" at the end is enough. A key must decode to exactly 32
    // bytes, with 31 and 33 as the nearest misses. The 0xfb bytes are chosen because they encode
    // to groups of "+/v7", so the replacement really changes the text.
    const Case cases[] = {
        {"usable", with(feed, key), std::nullopt},
        {"a port and a path", with(QStringLiteral("https://updates.example:8443/a/b.xml"), key),
         std::nullopt},
        {"the scheme in capitals", with(QStringLiteral("HTTPS://updates.example/feed.xml"), key),
         std::nullopt},
        {"neither key", {}, unconfigured},
        {"no feed", QVariantMap{{keyKey, key}}, unconfigured},
        {"no key", QVariantMap{{feedKey, feed}}, unconfigured},
        {"an empty feed", with(QString(), key), unconfigured},
        {"an empty key", with(feed, QString()), unconfigured},
        {"a number as the feed", with(7, key), unconfigured},
        {"a number as the key", with(feed, 32), unconfigured},
        {"not a URL", with(QStringLiteral("updates.example/feed.xml"), key), invalid},
        {"plain http", with(QStringLiteral("http://updates.example/feed.xml"), key), invalid},
        {"no host", with(QStringLiteral("https:///feed.xml"), key), invalid},
        {"no authority", with(QStringLiteral("https:feed.xml"), key), invalid},
        {"a user", with(QStringLiteral("https://me@updates.example/feed.xml"), key), invalid},
        {"a password", with(QStringLiteral("https://me:pw@updates.example/feed.xml"), key), invalid},
        {"a query", with(QStringLiteral("https://updates.example/feed.xml?channel=beta"), key), invalid},
        {"an empty query", with(QStringLiteral("https://updates.example/feed.xml?"), key), invalid},
        {"a fragment", with(QStringLiteral("https://updates.example/feed.xml#top"), key), invalid},
        {"an empty fragment", with(QStringLiteral("https://updates.example/feed.xml#"), key), invalid},
        {"a trailing line break", with(feed + u'\n', key), invalid},
        {"a leading space", with(u' ' + feed, key), invalid},
        {"an ideographic space", with(QStringLiteral("https://updates.example/a\u3000b.xml"), key), invalid},
        {"a line separator", with(QStringLiteral("https://updates.example/a\u2028b.xml"), key), invalid},
        {"a broken escape", with(QStringLiteral("https://updates.example/%zz.xml"), key), invalid},
        {"a key of 31 bytes", with(feed, keyOf(31)), invalid},
        {"a key of 33 bytes", with(feed, keyOf(33)), invalid},
        {"a key with a line break", with(feed, key.left(20) + u'\n' + key.mid(20)), invalid},
        {"a key with a trailing space", with(feed, key + u' '), invalid},
        {"a key in the URL-safe alphabet",
         with(feed, Base64::encode(QByteArray(32, '\xfb')).replace(u'+', u'-')), invalid},
        {"a key that is not base64", with(feed, QStringLiteral("not a key")), invalid},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UpdateConfiguration::issue(c.info), c.issue) << c.name;
    }
}

} // namespace
} // namespace corvelle
