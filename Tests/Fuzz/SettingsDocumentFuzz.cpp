// settings.json: what decodes is validated, written and read back unchanged.
#include "FuzzSupport.h"
#include "foundation/Json.h"
#include "settings/SettingsDocument.h"

#include <cmath>

using namespace corvelle;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Configuration decoded;
    try {
        decoded = SettingsDocument::decode(fuzz::bytes(data, size));
    } catch (const DecodingError&) {
        return 0;
    }
    // Decoding alone does not promise values within bounds, so the properties below are asked of
    // the validated copy, and it is this copy that gets written.
    const Configuration stored = decoded.validated();
    require(stored.validated() == stored, "validating twice changes nothing");
    require(stored.slots.size() == Configuration::slotCount, "eight slots");
    // JSON has no number for infinity or NaN, so a value that is not finite could not make the
    // round trip.
    require(std::isfinite(stored.activationDelay) && std::isfinite(stored.deadZone) &&
                std::isfinite(stored.glassOpacity),
            "finite numbers");
    require(stored.cancelKey.isValid() && !stored.cancelKey.isArrow(), "a usable cancel key");
    require(!stored.customShortcut || stored.customShortcut->isValid(), "a custom chord only when valid");

    const QByteArray written = SettingsDocument::encode(stored);
    Configuration reread;
    try {
        reread = SettingsDocument::decode(written);
    } catch (const DecodingError&) {
        require(false, "a written document decodes");
    }
    // The reread value is validated before it is compared, but encoded as it was decoded on the
    // next line, so decoding may not alter what a validated document holds.
    require(reread.validated() == stored, "decode(encode(c)) is c");
    require(SettingsDocument::encode(reread) == written, "the written bytes are stable");
    return 0;
}
