#pragma once

#include "hyperkey/HyperKeyConfiguration.h"

#include <QString>

#include <cstdint>

namespace corvelle {

// What the hyper-key guide says for the hyper-key settings in force and the system it runs on: every text
// of the guide that is not fixed.
struct SuperKeyGuideContent {
    // The introduction column: its title and body change in review.
    QString introductionTitle;
    QString introductionBody;
    // The keycap of the illustration: its symbol and the key's name.
    QString keycapSymbol;
    QString keycapName;
    // The name of the settings pane with the permission list, and the miniature's accessibility label.
    QString paneName;
    QString miniatureLabel;
    // The last help topic, about the source key's own function.
    QString keyFunctionTopic;
    QString triggerParagraph;
    QString keyFunctionParagraph;

    bool operator==(const SuperKeyGuideContent&) const = default;

    // `systemMajorVersion` is the running system's major version.
    static SuperKeyGuideContent make(const HyperKeyConfiguration& hyperKey, bool reviewOnly,
                                     int systemMajorVersion);

    // The symbol on the keycap for a source key code.
    static QString sourceSymbol(std::uint16_t code);
    static QString paneNameFor(int systemMajorVersion);
    // The authorization pane's title once the trust was read.
    static QString authorizationTitle(bool permissionGranted);
    // What the help pane's recheck found.
    static QString recheckResult(bool permissionGranted);
};

} // namespace corvelle
