#include "foundation/Json.h"
#include "support/SupportCache.h"

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using corvelle::DecodingError;
using corvelle::SupportCache;

namespace {

// The ids the program writes: method ids of a verified catalog, which need no escaping as keys.
bool isPlainId(const QString& id) {
    return std::ranges::all_of(
        id, [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f && c != u'"' && c != u'\\'; });
}

} // namespace

// Whatever "verified-cache.json" the reader accepts, with ids such as the program writes, comes back with the
// same envelope and images from the file the program writes of it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SupportCache cache;
    try {
        cache = SupportCache::decode(
            QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    } catch (const DecodingError&) {
        return 0;
    }
    if (!std::ranges::all_of(cache.images, [](const auto& image) { return isPlainId(image.first); })) {
        return 0;
    }
    const QByteArray written = cache.encoded();
    const SupportCache back = SupportCache::decode(written);
    if (back.envelope.payload != cache.envelope.payload ||
        back.envelope.signature != cache.envelope.signature || back.images != cache.images ||
        back.encoded() != written) {
        std::abort();
    }
    return 0;
}
