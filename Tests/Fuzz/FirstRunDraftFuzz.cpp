// The first-run guide's draft: what decodes is written and read back unchanged, and a valid draft applies to
// a validated configuration.
#include "FuzzSupport.h"
#include "foundation/Json.h"
#include "settings/FirstRunDraft.h"

#include <optional>

using namespace corvelle;
using fuzz::require;

// Takes the whole input as the document, with no selector byte. A refused draft ends the run; an
// accepted but invalid one is still checked for its round trip, but is not applied.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::optional<FirstRunDraft> draft;
    try {
        draft = FirstRunDraft::decode(fuzz::bytes(data, size));
    } catch (const DecodingError&) {
        return 0;
    }
    const QByteArray written = draft->encode();
    std::optional<FirstRunDraft> reread;
    try {
        reread = FirstRunDraft::decode(written);
    } catch (const DecodingError&) {
        // The call aborts, so reread always holds a draft when it is dereferenced below.
        require(false, "a written draft decodes");
    }
    require(*reread == *draft, "decode(encode(d)) is d");
    require(reread->encode() == written, "the written bytes are stable");
    if (draft->isValid()) {
        // Both choices for the Hyper Key are applied to a default configuration, since either must
        // give a valid result.
        for (const bool enableHyperKey : {false, true}) {
            const Configuration applied = draft->applying(Configuration(), enableHyperKey);
            // Validating again must change nothing, which shows that applying() left no value for
            // validated() to correct.
            require(applied.validated() == applied, "applying gives a validated configuration");
            require(applied.hasCompletedOnboarding, "applying completes onboarding");
        }
    }
    return 0;
}
