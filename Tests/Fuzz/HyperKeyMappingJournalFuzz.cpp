// A key-mapping journal, with or without an X server's keycode binding: what decodes is written as one
// compact line and read back unchanged.
#include "FuzzSupport.h"
#include "foundation/Json.h"
#include "hyperkey/HyperKeyMappingJournal.h"

#include <optional>

using namespace corvelle;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::optional<HyperKeyMappingJournal> journal;
    try {
        journal = HyperKeyMappingJournal::decode(fuzz::bytes(data, size));
    } catch (const DecodingError&) {
        return 0;
    }
    const QByteArray written = journal->encoded();
    require(!written.contains('\n'), "one compact line");
    std::optional<HyperKeyMappingJournal> reread;
    try {
        reread = HyperKeyMappingJournal::decode(written);
    } catch (const DecodingError&) {
        require(false, "a written journal decodes");
    }
    require(*reread == *journal, "decode(encode(j)) is j");
    require(reread->encoded() == written, "the written bytes are stable");
    return 0;
}
