#pragma once

#include "settings/Configuration.h"

#include <QByteArray>

namespace corvelle::SettingsDocument {

// The bytes of settings.json: the validated configuration, indented, keys sorted.
QByteArray encode(const Configuration& configuration);

// Reads a whole document or throws DecodingError; the result is not yet validated.
Configuration decode(const QByteArray& bytes);

} // namespace corvelle::SettingsDocument
