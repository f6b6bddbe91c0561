#include "foundation/Json.h"
#include "update/UpdateFeed.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace corvelle;

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

// Every item the feed reader gives can be downloaded and checked: an https package with a host, a positive
// length and a 64-byte signature, and versions that compare. The update offered is one of them, above the
// running version and not below any other item; reading the same bytes twice gives the same items.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::vector<UpdateFeedItem> items;
    try {
        items = UpdateFeed::decode(bytes);
    } catch (const DecodingError&) {
        return 0;
    }
    require(UpdateFeed::decode(bytes) == items);
    for (const UpdateFeedItem& item : items) {
        require(item.url.isValid() && item.url.scheme() == u"https" && !item.url.host().isEmpty());
        require(item.length > 0 && item.length <= UpdateFeed::maximumLength && item.signature.size() == 64);
        require(!item.displayVersion.isEmpty() && !item.version.isEmpty());
        require(UpdateFeed::compareVersions(item.version, item.version) == 0);
    }
    const QString running = QStringLiteral("1.2");
    const std::optional<UpdateFeedItem> newest = UpdateFeed::newestAbove(items, running);
    require(newest.has_value() ==
            std::any_of(items.begin(), items.end(), [&running](const UpdateFeedItem& item) {
                return UpdateFeed::compareVersions(item.version, running) > 0;
            }));
    if (newest) {
        require(std::find(items.begin(), items.end(), *newest) != items.end());
        for (const UpdateFeedItem& item : items) {
            require(UpdateFeed::compareVersions(newest->version, item.version) >= 0);
            require(UpdateFeed::compareVersions(item.version, newest->version) ==
                    -UpdateFeed::compareVersions(newest->version, item.version));
        }
    }
    return 0;
}
