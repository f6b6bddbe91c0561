#pragma once

#include "settings/LaunchItem.h"

#include <QString>

namespace corvelle {

// The short line that says where an entry points: a web page's host; for an application or a folder its
// parent folder's name (common folders by their localized names) and its own name, or the root itself.
QString locationSummary(const LaunchItem& item);

} // namespace corvelle
