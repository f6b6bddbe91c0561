#include "foundation/Json.h"
#include "foundation/UuidText.h"
#include "update/UpdateInstallationIdentity.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using corvelle::DecodingError;
using corvelle::UpdateInstallationIdentity;

// Whatever "update-installation.json" the reader accepts names a UUID that the file the program writes of it
// gives back unchanged, written in upper case, and the identifier handed out is its lower-case text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UpdateInstallationIdentity::State state;
    try {
        state = UpdateInstallationIdentity::State::decode(
            QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    } catch (const DecodingError&) {
        return 0;
    }
    const QByteArray written = state.encoded();
    const QString upper = corvelle::UuidText::upper(state.installationID);
    if (!(UpdateInstallationIdentity::State::decode(written) == state) ||
        UpdateInstallationIdentity::State::decode(written).encoded() != written ||
        !written.contains(upper.toLatin1()) || written.size() > UpdateInstallationIdentity::maximumFileSize ||
        corvelle::UuidText::lower(state.installationID) != upper.toLower() || upper.size() != 36) {
        std::abort();
    }
    return 0;
}
