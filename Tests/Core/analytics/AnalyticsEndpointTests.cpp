#include "QtPrinters.h"
#include "analytics/AnalyticsEndpoint.h"

#include <gtest/gtest.h>

using namespace corvelle;

TEST(AnalyticsEndpoint, AcceptsOnlyThePlainHttpsCollectorPath) {
    struct Case {
        const char* text;
        bool accepted;
    };
    const Case cases[] = {
        {"https://stats.example.com/v1/analytics", true},
        {"https://stats.example.com:8443/v1/analytics", true},
        {"https://[2001:db8::1]/v1/analytics", true},
        {"http://stats.example.com/v1/analytics", false},
        {"HTTPS://stats.example.com/v1/analytics", true},
        {"hTtPs://stats.example.com:8443/v1/analytics", true},
        {"HTTP://stats.example.com/v1/analytics", false},
        {"ftp://stats.example.com/v1/analytics", false},
        {"https:///v1/analytics", false},
        {"https:/v1/analytics", false},
        {"https://user@stats.example.com/v1/analytics", false},
        {"https://user:secret@stats.example.com/v1/analytics", false},
        {"https://stats.example.com/v1/analytics?x=1", false},
        {"https://stats.example.com/v1/analytics?", false},
        {"https://stats.example.com/v1/analytics#top", false},
        {"https://stats.example.com/v1/analytics/", false},
        {"https://stats.example.com/v1/Analytics", false},
        {"https://stats.example.com/v1/%61nalytics", false},
        {"https://stats.example.com/v2/analytics", false},
        {"https://stats.example.com", false},
        {"https://stats example.com/v1/analytics", false},
        {"stats.example.com/v1/analytics", false},
        {"", false},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const std::optional<QUrl> url = AnalyticsEndpoint::validated(text);
        EXPECT_EQ(url.has_value(), c.accepted) << c.text;
        if (url) {
            EXPECT_EQ(url->scheme(), QStringLiteral("https")) << c.text;
            EXPECT_EQ(url->path(), QStringLiteral("/v1/analytics")) << c.text;
            EXPECT_FALSE(url->host().isEmpty()) << c.text;
        }
    }
}
