/*
 * Builds and filters the suggestions of an application picker and keeps its ticks. One load() runs
 * updateApplications() up to three times: on the seed, once a default browser is found, and once
 * the index has answered. Each pass computes the list afresh and drops the ticks of applications
 * that are no longer in it. The search is applied only when the list is read, so it alters neither
 * the stored list nor the ticks. cancelLoad() and load() share a number by which a load that has
 * been overtaken recognises itself after a wait.
 */
#include "applications/ApplicationPickerModel.h"

#include "applications/InitialApplications.h"
#include "applications/RecentApplicationsQuery.h"
#include "foundation/FoldedSearch.h"
#include "settings/DefaultApplications.h"

#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QStandardPaths>

#include <algorithm>
#include <utility>

namespace corvelle {

namespace {

bool passes(const LaunchItem& item, const QString& foldedSearch) {
    return FoldedSearch::fold(item.name).contains(foldedSearch) ||
           FoldedSearch::fold(item.target).contains(foldedSearch);
}

} // namespace

ApplicationPickerModel::ApplicationPickerModel(std::shared_ptr<const Workspace> workspace,
                                               QStringList preferredLanguages, QObject* parent)
    : QObject(parent), workspace_(std::move(workspace)), preferredLanguages_(std::move(preferredLanguages)) {
    for (const auto signal :
         {&ApplicationPickerModel::applicationsChanged, &ApplicationPickerModel::searchChanged,
          &ApplicationPickerModel::selectionChanged, &ApplicationPickerModel::loadingChanged}) {
        // One connection to changed() is enough for a listener that redraws everything, but it may
        // be called repeatedly: a pass that alters both list and ticks emits it twice.
        connect(this, signal, this, &ApplicationPickerModel::changed);
    }
}

void ApplicationPickerModel::setSearch(const QString& search) {
    if (search == search_) {
        return;
    }
    search_ = search;
    Q_EMIT searchChanged();
}

void ApplicationPickerModel::setSelection(const QSet<QString>& selection) {
    // updateApplications() ends here on every pass; without this test each pass would announce
    // ticks that stayed the same.
    if (selection == selection_) {
        return;
    }
    selection_ = selection;
    Q_EMIT selectionChanged();
}

QCoro::Task<> ApplicationPickerModel::load(QList<LaunchItem> excluding) {
    // Taken before the first wait. A load that starts at 0 finds 1 after cancelLoad() and stops; a
    // load started after that reads 1 and runs to its end.
    const std::uint64_t generation = generation_;
    ApplicationSeed seed = InitialApplications::seed(*workspace_, preferredLanguages_);
    updateApplications(seed, {}, excluding);

    const QPointer<ApplicationPickerModel> self(this);
    // Kept in this frame: the model may go while the queries run. Both run at once; the browser, which the
    // desktop names quicker, joins the list as soon as it is known.
    const std::shared_ptr<const Workspace> workspace = workspace_;
    QCoro::Task<std::optional<ApplicationCandidate>> browser =
        InitialApplications::defaultWebBrowser(workspace, preferredLanguages_);
    QCoro::Task<QList<ApplicationCandidate>> index =
        RecentApplicationsQuery::fetch(workspace, true, preferredLanguages_);
    // The sheet may have closed meanwhile: then the model is gone or its load was cancelled.
    const std::optional<ApplicationCandidate> found = co_await std::move(browser);
    // The pointer is tested first, because after a wait `this` may be gone and no member may be
    // read before that is ruled out.
    if (!self || self->generation_ != generation) {
        co_return;
    }
    if (found) {
        seed.addDefaultWebBrowser(found);
        // The index is still pending, hence the empty list. Without a browser this pass is skipped
        // and the first list stays up.
        updateApplications(seed, {}, excluding);
    }
    const QList<ApplicationCandidate> indexed = co_await std::move(index);
    if (!self || self->generation_ != generation) {
        co_return;
    }
    updateApplications(seed, indexed, excluding);
    if (loading_) {
        loading_ = false;
        Q_EMIT loadingChanged();
    }
}

// Leaves the list, the ticks and loading_ as they are. The queries are not stopped here; load()
// discards what they return.
void ApplicationPickerModel::cancelLoad() {
    ++generation_;
}

// Asks the workspace for the entry at the item's URL. An item without a URL yields an identity
// with neither part, and a URL without a bundle yields the URL alone.
ApplicationIdentity ApplicationPickerModel::identity(const LaunchItem& item) const {
    const std::optional<QUrl> url = item.url();
    std::optional<QString> bundleIdentifier;
    if (url) {
        if (const std::optional<Bundle> bundle = workspace_->bundle(*url)) {
            bundleIdentifier = bundle->bundleIdentifier;
        }
    }
    return {bundleIdentifier, url};
}

void ApplicationPickerModel::updateApplications(const ApplicationSeed& seed,
                                                const QList<ApplicationCandidate>& indexed,
                                                const QList<LaunchItem>& excluding) {
    QList<ApplicationIdentity> excluded;
    for (const LaunchItem& item : excluding) {
        excluded.append(identity(item));
    }
    // The candidates already carry the identifier of the entry at their target, so the suggestions need no
    // second reading of every entry.
    QHash<QString, std::optional<QString>> identifiers;
    for (const QList<ApplicationCandidate>* list : {&indexed, &seed.running, &seed.fallback}) {
        for (const ApplicationCandidate& candidate : *list) {
            // A target that occurs in several lists keeps the identifier inserted last, so
            // fallback overrides running, and running overrides the index.
            identifiers.insert(candidate.item.target, candidate.bundleIdentifier);
        }
    }

    QList<LaunchItem> survivors;
    QSet<QString> targets;
    for (const LaunchItem& item : DefaultApplications::suggestions(indexed, seed.running, seed.fallback)) {
        const ApplicationIdentity suggested{identifiers.value(item.target), item.url()};
        const bool isExcluded =
            std::any_of(excluded.begin(), excluded.end(),
                        [&](const ApplicationIdentity& e) { return suggested.matches(e); });
        if (!isExcluded) {
            survivors.append(item);
            targets.insert(item.target);
        }
    }
    // An unchanged list is not announced again, which spares listeners a rebuild when the index
    // adds nothing new.
    if (survivors != applications_) {
        applications_ = survivors;
        Q_EMIT applicationsChanged();
    }
    // Ticks {a, b} with survivors {b, c} leave {b}. This comes after applicationsChanged(), so a
    // slot directly connected to that signal still sees the old ticks.
    setSelection(selection_ & targets);
}

bool ApplicationPickerModel::matchesSearch(const LaunchItem& item) const {
    return search_.isEmpty() || passes(item, FoldedSearch::fold(search_));
}

QList<LaunchItem> ApplicationPickerModel::visibleApplications() const {
    if (search_.isEmpty()) {
        return applications_;
    }
    // Folded once for the whole list; calling matchesSearch() for each item would fold the search
    // text every time.
    const QString folded = FoldedSearch::fold(search_);
    QList<LaunchItem> result;
    std::copy_if(applications_.begin(), applications_.end(), std::back_inserter(result),
                 [&folded](const LaunchItem& item) { return passes(item, folded); });
    return result;
}

QList<QUrl> ApplicationPickerModel::selectedURLs() const {
    QList<QUrl> urls;
    // Goes through the full list, not the visible one, so ticked applications that the search
    // hides are still returned. Items without a URL are left out.
    for (const LaunchItem& item : applications_) {
        if (selection_.contains(item.target)) {
            if (const std::optional<QUrl> url = item.url()) {
                urls.append(*url);
            }
        }
    }
    return urls;
}

QString ApplicationPickerModel::applicationsFolder() {
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/applications");
    // The user's folder need not exist, so the panel is sent there only if it is a directory.
    return QFileInfo(user).isDir() ? user : QStringLiteral("/usr/share/applications");
}

std::optional<QList<QUrl>> ApplicationPickerModel::browse(OpenPanel& panel, bool allowsMultipleSelection,
                                                          QWidget* parent) {
    OpenPanelRequest request;
    request.title = QStringLiteral("选择应用");
    request.prompt = allowsMultipleSelection ? QStringLiteral("添加应用") : QStringLiteral("选择应用");
    request.allowsMultipleSelection = allowsMultipleSelection;
    request.nameFilters = {QStringLiteral("*.desktop")};
    request.startingDirectory = applicationsFolder();
    return panel.run(request, parent);
}

} // namespace corvelle
