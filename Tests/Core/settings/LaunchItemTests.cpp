#include "JsonText.h"
#include "QtPrinters.h"
#include "settings/LaunchItem.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace corvelle;

TEST(LaunchItem, WebsiteAcceptsWebAddressesAsTyped) {
    struct Case {
        QString name;
        QString address;
        std::optional<LaunchItem> item;
    };
    auto site = [](const char* name, const char* target) {
        return LaunchItem{QString::fromUtf8(name), QString::fromUtf8(target), LaunchItem::Kind::website};
    };
    const Case cases[] = {
        {QString(), QStringLiteral("  Example.COM/Path \n"), site("Example.COM", "https://Example.COM/Path")},
        {QStringLiteral(" \t "), QStringLiteral("example.com"), site("example.com", "https://example.com")},
        {QStringLiteral("  Docs\n"), QStringLiteral("https://docs.example.com/a?b=c#d"),
         site("Docs", "https://docs.example.com/a?b=c#d")},
        {QString(), QStringLiteral("HTTP://Example.com/a"), site("Example.com", "HTTP://Example.com/a")},
        {QString(), QStringLiteral("HtTpS://example.com"), site("example.com", "HtTpS://example.com")},
        {QString(), QStringLiteral("example.com:8080/x"), site("example.com", "https://example.com:8080/x")},
        {QString(), QStringLiteral("https://[::1]:8080/x"), site("::1", "https://[::1]:8080/x")},
        {QString(), QStringLiteral("ftp://example.com"), std::nullopt},
        {QString(), QStringLiteral("https://example.com/a b"), std::nullopt},
        {QString(), QStringLiteral("file:///etc/hosts"), std::nullopt},
        {QString(), QStringLiteral("https://user:secret@example.com"), std::nullopt},
        {QString(), QStringLiteral("https://user@example.com"), std::nullopt},
        {QString(), QStringLiteral("mailto:someone@example.com"), std::nullopt},
        {QString(), QStringLiteral("https:///path"), std::nullopt},
        {QString(), QStringLiteral("https://:443/path"), std::nullopt},
        {QString(), QStringLiteral("   "), std::nullopt},
        {QString(), QStringLiteral("https://exa mple.com"), std::nullopt},
        {QString(), QStringLiteral("https://exa%20mple.com"), std::nullopt},
        {QString(), QStringLiteral("https://example.com:99999"), std::nullopt},
        {QString(), QStringLiteral("://example.com"), std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<LaunchItem> item = LaunchItem::website(c.name, c.address);
        ASSERT_EQ(item.has_value(), c.item.has_value()) << c.address.toStdString();
        if (item) {
            EXPECT_EQ(item->name, c.item->name) << c.address.toStdString();
            EXPECT_EQ(item->target, c.item->target) << c.address.toStdString();
            EXPECT_EQ(item->kind, LaunchItem::Kind::website);
            EXPECT_TRUE(item->url().has_value()) << c.address.toStdString();
        }
    }
}

TEST(LaunchItem, UrlOfEachKind) {
    using Kind = LaunchItem::Kind;
    EXPECT_EQ((LaunchItem{QStringLiteral("x"), QStringLiteral("~/Projects"), Kind::folder}.url()),
              QUrl::fromLocalFile(QDir::homePath() + QStringLiteral("/Projects")));
    EXPECT_EQ((LaunchItem{QStringLiteral("x"), QStringLiteral("~"), Kind::folder}.url()),
              QUrl::fromLocalFile(QDir::homePath()));
    EXPECT_EQ(
        (LaunchItem{QStringLiteral("x"), QStringLiteral("/opt/a~b/x.desktop"), Kind::application}.url()),
        QUrl::fromLocalFile(QStringLiteral("/opt/a~b/x.desktop")));
    EXPECT_EQ((LaunchItem{QStringLiteral("x"), QStringLiteral("https://Example.com/P"), Kind::website}.url()),
              QUrl(QStringLiteral("https://example.com/P")));
    EXPECT_EQ((LaunchItem{QStringLiteral("x"), QStringLiteral("not a url"), Kind::website}.url()),
              std::nullopt);
    EXPECT_EQ((LaunchItem{QStringLiteral("x"), QString(), Kind::website}.url()), std::nullopt);
}

TEST(LaunchItem, AStoredTargetHasAUrlOnlyWhenATypedOneWould) {
    using Kind = LaunchItem::Kind;
    struct Case {
        QString target;
        Kind kind;
    };
    // From a settings file edited by hand: each would reach the opener as it stands.
    const Case refused[] = {
        {QStringLiteral("https:--help"), Kind::website},
        {QStringLiteral("https:/example.com"), Kind::website},
        {QStringLiteral("https://user@example.com/"), Kind::website},
        {QStringLiteral("https://user:secret@example.com/"), Kind::website},
        {QStringLiteral("ftp://example.com/"), Kind::website},
        {QStringLiteral("file:///etc/passwd"), Kind::website},
        {QStringLiteral("javascript:alert(1)"), Kind::website},
        {QStringLiteral("Documents"), Kind::folder},
        {QStringLiteral("./Documents"), Kind::folder},
        {QStringLiteral("~other/Documents"), Kind::folder},
        {QString(), Kind::folder},
        {QStringLiteral("applications/editor.desktop"), Kind::application},
    };
    for (const Case& c : refused) {
        EXPECT_EQ((LaunchItem{QStringLiteral("x"), c.target, c.kind}.url()), std::nullopt)
            << c.target.toStdString();
    }
}

TEST(LaunchItem, JsonForms) {
    const LaunchItem item{QStringLiteral("终端"), QStringLiteral("/usr/share/applications/t.desktop"),
                          LaunchItem::Kind::application};
    const Json::Document json = Json::Document::parse(Json::encode(item));
    EXPECT_EQ(Json::required(json.root(), "kind", Json::toString), QStringLiteral("application"));
    EXPECT_EQ(LaunchItem::fromJson(json.root()), item);
    const LaunchItem folder =
        test::fromJsonText<LaunchItem>(R"({"name": "Home", "target": "~/x", "kind": "folder", "extra": 1})");
    EXPECT_EQ(folder, (LaunchItem{QStringLiteral("Home"), QStringLiteral("~/x"), LaunchItem::Kind::folder}));

    const char* refused[] = {
        R"({"name": "a", "target": "b", "kind": "Website"})",
        R"({"name": "a", "target": "b", "kind": "file"})",
        R"({"name": "a", "target": "b"})",
        R"({"name": "a", "kind": "folder"})",
        R"({"target": "b", "kind": "folder"})",
        R"({"name": null, "target": "b", "kind": "folder"})",
        R"({"name": "a", "target": 5, "kind": "folder"})",
        R"({"name": "a", "target": "b", "kind": 0})",
    };
    for (const char* text : refused) {
        EXPECT_THROW(test::fromJsonText<LaunchItem>(text), DecodingError) << text;
    }
    EXPECT_THROW(test::fromJsonText<LaunchItem>(R"("folder")"), DecodingError);
}
