/*
 * Makes each edit of the settings on a copy and returns that, leaving the input as it was. The
 * results are not validated here. For the two moves an empty result means there is nothing to
 * store, while assigningChord() can also carry a message that explains a refusal. Moving one entry
 * onto another is turned into a move by positions, so the index arithmetic exists once.
 */
#include "settings/ConfigurationEdits.h"

#include <algorithm>

namespace corvelle {

namespace {

// The first match wins; ids are unique once a configuration has been through validated().
std::optional<std::size_t> positionOf(const std::vector<ApplicationShortcut>& entries, const QUuid& id) {
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&id](const ApplicationShortcut& entry) { return entry.id == id; });
    if (found == entries.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - entries.begin());
}

} // namespace

Configuration ConfigurationEdits::swappingSlots(const Configuration& configuration, Direction source,
                                                Direction destination) {
    Configuration edited = configuration;
    // An unvalidated configuration may hold fewer slots, so the list is brought to full length
    // before it is indexed.
    edited.slots.resize(Configuration::slotCount);
    std::swap(edited.slots[source], edited.slots[destination]);
    return edited;
}

Configuration ConfigurationEdits::addingApplicationShortcuts(const Configuration& configuration,
                                                             const QList<LaunchItem>& applications,
                                                             const IdentityOf& identityOf) {
    Configuration edited = configuration;
    std::vector<ApplicationShortcut>& entries = edited.applicationShortcuts;
    for (const LaunchItem& application : applications) {
        const std::optional<ApplicationIdentity> identity = identityOf(application);
        // The search covers entries added earlier in this same loop, so an application passed
        // twice is added once. One without an identity cannot be compared and is added regardless.
        const bool present =
            identity && std::any_of(entries.begin(), entries.end(), [&](const ApplicationShortcut& entry) {
                const std::optional<ApplicationIdentity> listed = identityOf(entry.application);
                return listed && listed->matches(*identity);
            });
        if (!present) {
            entries.emplace_back(QUuid::createUuid(), application);
        }
    }
    return edited;
}

Configuration ConfigurationEdits::removingApplicationShortcut(const Configuration& configuration,
                                                              const QUuid& id) {
    Configuration edited = configuration;
    // An unknown id removes nothing, and the copy returned equals the input.
    std::erase_if(edited.applicationShortcuts,
                  [&id](const ApplicationShortcut& entry) { return entry.id == id; });
    return edited;
}

std::optional<Configuration>
ConfigurationEdits::movingApplicationShortcuts(const Configuration& configuration,
                                               const QSet<qsizetype>& positions, qsizetype destination) {
    const std::vector<ApplicationShortcut>& entries = configuration.applicationShortcuts;
    const auto count = static_cast<qsizetype>(entries.size());
    // The destination names a gap between entries, not an entry, so count itself is valid and
    // means the end of the list.
    if (positions.isEmpty() || destination < 0 || destination > count ||
        std::any_of(positions.begin(), positions.end(),
                    [count](qsizetype p) { return p < 0 || p >= count; })) {
        return std::nullopt;
    }
    std::vector<ApplicationShortcut> moved;
    std::vector<ApplicationShortcut> kept;
    // The destination refers to the list before anything is taken out, so each moved entry ahead
    // of it lowers the insertion point by one. Moving positions 0 and 2 of A B C D to gap 3 leaves
    // B D, lowers 3 to 1 and gives B A C D.
    qsizetype insertion = destination;
    for (qsizetype position = 0; position < count; ++position) {
        if (positions.contains(position)) {
            moved.push_back(entries[static_cast<std::size_t>(position)]);
            if (position < destination) {
                --insertion;
            }
        } else {
            kept.push_back(entries[static_cast<std::size_t>(position)]);
        }
    }
    kept.insert(kept.begin() + insertion, moved.begin(), moved.end());
    // Putting entries back where they were is not an edit: moving position 1 to gap 1 or gap 2
    // ends here.
    if (kept == entries) {
        return std::nullopt;
    }
    Configuration edited = configuration;
    edited.applicationShortcuts = std::move(kept);
    return edited;
}

std::optional<Configuration> ConfigurationEdits::movingApplicationShortcut(const Configuration& configuration,
                                                                           const QUuid& moved,
                                                                           const QUuid& target) {
    const std::optional<std::size_t> source = positionOf(configuration.applicationShortcuts, moved);
    const std::optional<std::size_t> destination = positionOf(configuration.applicationShortcuts, target);
    if (!source || !destination || *source == *destination) {
        return std::nullopt;
    }
    const auto from = static_cast<qsizetype>(*source);
    const auto to = static_cast<qsizetype>(*destination);
    // The moved entry takes the target's place, so a downward move needs the gap behind the
    // target. In A B C, A onto C uses gap 3 and gives B C A; C onto A uses gap 0 and gives C A B.
    return movingApplicationShortcuts(configuration, {from}, from > to ? to : to + 1);
}

ConfigurationEdits::ChordAssignment
ConfigurationEdits::assigningChord(const Configuration& configuration, const QUuid& id,
                                   const std::optional<KeyChord>& chord, bool hyper,
                                   const Configuration::ApplicationName& applicationName) {
    const std::optional<std::size_t> position = positionOf(configuration.applicationShortcuts, id);
    // An id that is not in the list gives neither a configuration nor a message.
    if (!position) {
        return {};
    }
    // Clearing a chord cannot clash, so only a present one is checked. The entry's own id is
    // passed as the excluded one, so its current chord is not held against it.
    if (chord) {
        std::optional<QString> issue =
            hyper ? configuration.hyperApplicationShortcutIssue(*chord, id, applicationName)
                  : configuration.applicationShortcutIssue(*chord, id, applicationName);
        if (issue) {
            return {std::nullopt, std::move(issue)};
        }
    }
    Configuration edited = configuration;
    // The copy has the same entries in the same order, so the position found in the original is
    // valid here.
    ApplicationShortcut& entry = edited.applicationShortcuts[*position];
    (hyper ? entry.hyperShortcut : entry.shortcut) = chord;
    return {std::move(edited), std::nullopt};
}

} // namespace corvelle
