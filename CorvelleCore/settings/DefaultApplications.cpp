#include "settings/DefaultApplications.h"

#include "foundation/CorvelleIdentity.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace corvelle {

namespace {

constexpr qsizetype slotCount = 8;

// A date that is absent or not a valid point in time ranks as the distant past.
bool isValid(const std::optional<QDateTime>& date) {
    return date && date->isValid();
}

// Whether a goes before b: the later date first, equal dates by target.
template <typename Field>
bool dateOrder(const ApplicationCandidate& a, const ApplicationCandidate& b, Field field) {
    const std::optional<QDateTime>& left = a.*field;
    const std::optional<QDateTime>& right = b.*field;
    const bool leftValid = isValid(left);
    const bool rightValid = isValid(right);
    if (leftValid != rightValid) {
        return leftValid;
    }
    if (!leftValid || *left == *right) {
        return a.item.target < b.item.target;
    }
    return *left > *right;
}

void sortByDate(QList<ApplicationCandidate>& candidates,
                std::optional<QDateTime> ApplicationCandidate::*field) {
    std::stable_sort(candidates.begin(), candidates.end(),
                     [field](const ApplicationCandidate& a, const ApplicationCandidate& b) {
                         return dateOrder(a, b, field);
                     });
}

QString resolvedPath(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

QList<LaunchItem> uniqueItems(const QList<ApplicationCandidate>& candidates,
                              const std::optional<QString>& excluding) {
    const QString own = CorvelleIdentity::bundleIdentifier().toLower();
    const std::optional<QString> excluded = excluding ? std::optional(excluding->toLower()) : std::nullopt;
    QSet<QString> seenPaths;
    QSet<QString> seenIdentifiers;
    QList<LaunchItem> items;
    for (const ApplicationCandidate& candidate : candidates) {
        const LaunchItem& item = candidate.item;
        if (!candidate.isUserFacing || item.kind != LaunchItem::Kind::application ||
            item.name.trimmed().isEmpty() || !item.target.startsWith(u'/') ||
            QFileInfo(item.target).suffix().toLower() != QStringLiteral("desktop")) {
            continue;
        }
        const std::optional<QString> identifier =
            candidate.bundleIdentifier ? std::optional(candidate.bundleIdentifier->toLower()) : std::nullopt;
        if (identifier && (identifier == excluded || *identifier == own)) {
            continue;
        }
        const QString path = resolvedPath(item.target);
        if (seenPaths.contains(path) || (identifier && seenIdentifiers.contains(*identifier))) {
            continue;
        }
        seenPaths.insert(path);
        if (identifier) {
            seenIdentifiers.insert(*identifier);
        }
        items.append(LaunchItem{item.name, item.target, LaunchItem::Kind::application});
    }
    return items;
}

} // namespace

std::vector<std::optional<LaunchItem>> DefaultApplications::slots(const QList<ApplicationCandidate>& recent,
                                                                  const QList<ApplicationCandidate>& running,
                                                                  const QList<ApplicationCandidate>& fallback,
                                                                  const std::optional<QString>& excluding) {
    QList<ApplicationCandidate> used;
    std::copy_if(recent.begin(), recent.end(), std::back_inserter(used),
                 [](const ApplicationCandidate& candidate) { return isValid(candidate.lastUsed); });
    sortByDate(used, &ApplicationCandidate::lastUsed);
    QList<ApplicationCandidate> launched = running;
    sortByDate(launched, &ApplicationCandidate::launchDate);

    const QList<LaunchItem> items = uniqueItems(used + launched + fallback, excluding);
    std::vector<std::optional<LaunchItem>> result(slotCount);
    for (qsizetype index = 0; index < std::min(slotCount, items.size()); ++index) {
        result[static_cast<std::size_t>(index)] = items[index];
    }
    return result;
}

QList<LaunchItem> DefaultApplications::suggestions(const QList<ApplicationCandidate>& indexed,
                                                   const QList<ApplicationCandidate>& running,
                                                   const QList<ApplicationCandidate>& fallback) {
    QList<ApplicationCandidate> used;
    std::copy_if(indexed.begin(), indexed.end(), std::back_inserter(used),
                 [](const ApplicationCandidate& candidate) {
                     return candidate.useCount() > 0 || isValid(candidate.lastUsed);
                 });
    std::stable_sort(used.begin(), used.end(),
                     [](const ApplicationCandidate& a, const ApplicationCandidate& b) {
                         if (a.useCount() != b.useCount()) {
                             return a.useCount() > b.useCount();
                         }
                         return dateOrder(a, b, &ApplicationCandidate::lastUsed);
                     });
    QList<ApplicationCandidate> launched = running;
    sortByDate(launched, &ApplicationCandidate::launchDate);
    QList<ApplicationCandidate> all = indexed;
    std::stable_sort(all.begin(), all.end(),
                     [](const ApplicationCandidate& a, const ApplicationCandidate& b) {
                         return a.item.target < b.item.target;
                     });

    return uniqueItems(used + launched + fallback + all, CorvelleIdentity::bundleIdentifier());
}

} // namespace corvelle
