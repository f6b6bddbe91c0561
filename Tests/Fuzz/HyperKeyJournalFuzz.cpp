// A key-mapping journal, HyperKey/lease-<UUID>.json: the watchdog and the next start change keyboards on its
// word. What decodes is written back, read back the same, and written in the same bytes again.
#include "foundation/Json.h"
#include "hyperkey/HyperKeyMappingJournal.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

using namespace corvelle;

namespace {

void require(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", property);
        std::abort();
    }
}

std::optional<HyperKeyMappingJournal> journal(const QByteArray& bytes) {
    try {
        return HyperKeyMappingJournal::decode(bytes);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<HyperKeyMappingJournal> read = journal(bytes);
    if (!read) {
        return 0;
    }
    const QByteArray written = read->encoded();
    const std::optional<HyperKeyMappingJournal> reread = journal(written);
    require(reread.has_value() && *reread == *read, "decode(encode(j)) is j");
    require(reread->encoded() == written, "the written bytes are stable");
    return 0;
}
