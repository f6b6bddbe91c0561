#pragma once

#include "settings/ApplicationIdentity.h"
#include "settings/Configuration.h"
#include "wheel/Direction.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace corvelle {

// The edits of a configuration's lists that the settings offer: the slots and the per-application shortcuts.
// Each answers the edited copy and leaves the given configuration as it is; none means that the edit does not
// apply and nothing changes.
struct ConfigurationEdits {
    ConfigurationEdits() = delete;

    // Tells which application an item opens; none for an item that opens none.
    using IdentityOf = std::function<std::optional<ApplicationIdentity>(const LaunchItem& application)>;

    // The two slots trade their items.
    static Configuration swappingSlots(const Configuration& configuration, Direction source,
                                       Direction destination);

    // An entry for each application that no entry opens yet, in order; an application given twice is added
    // once.
    static Configuration addingApplicationShortcuts(const Configuration& configuration,
                                                    const QList<LaunchItem>& applications,
                                                    const IdentityOf& identityOf);
    // Without the entry; the same entries when none has the id.
    static Configuration removingApplicationShortcut(const Configuration& configuration, const QUuid& id);
    // The entries at the positions, keeping their order, moved to the destination, a position of the list
    // before the move (the count for its end). None for a position outside the list or when nothing moves.
    static std::optional<Configuration> movingApplicationShortcuts(const Configuration& configuration,
                                                                   const QSet<qsizetype>& positions,
                                                                   qsizetype destination);
    // The moved entry takes the place of the target entry, the entries between shifting up or down.
    static std::optional<Configuration> movingApplicationShortcut(const Configuration& configuration,
                                                                  const QUuid& moved, const QUuid& target);

    // The entry's ordinary chord (its hyper chord when hyper) set or cleared.
    struct ChordAssignment {
        std::optional<Configuration> configuration;
        // Why the chord was refused; clearing is never refused.
        std::optional<QString> issue;
    };
    // Nothing for an id that no entry has. The conflict rules name the other entries with applicationName.
    static ChordAssignment assigningChord(const Configuration& configuration, const QUuid& id,
                                          const std::optional<KeyChord>& chord, bool hyper,
                                          const Configuration::ApplicationName& applicationName);
};

} // namespace corvelle
