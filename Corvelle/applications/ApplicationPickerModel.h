#pragma once

#include "Workspace.h"
#include "applications/ApplicationSeed.h"
#include "kit/OpenPanel.h"
#include "settings/ApplicationCandidate.h"
#include "settings/ApplicationIdentity.h"
#include "settings/LaunchItem.h"

#include <QCoroTask>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <memory>
#include <optional>

class QWidget;

namespace corvelle {

// The suggestions of an application picker: the running and fallback applications at once, the whole index
// once it has answered, less the excluded applications; the search text that filters them and the rows
// ticked in multiple selection. Every item is an application whose target is its entry's absolute path;
// targets are unique within the list.
class ApplicationPickerModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<corvelle::LaunchItem> applications READ applications NOTIFY applicationsChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(QSet<QString> selection READ selection WRITE setSelection NOTIFY selectionChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)

public:
    explicit ApplicationPickerModel(std::shared_ptr<const Workspace> workspace,
                                    QStringList preferredLanguages = QLocale().uiLanguages(),
                                    QObject* parent = nullptr);

    const QList<LaunchItem>& applications() const { return applications_; }
    const QString& search() const { return search_; }
    void setSearch(const QString& search);
    const QSet<QString>& selection() const { return selection_; }
    void setSelection(const QSet<QString>& selection);
    // On until the index has answered; never on again.
    bool loading() const { return loading_; }

    // Fills the list from the seed at once, then again once the index has answered, and switches loading
    // off; after cancelLoad() or the model's end the answer is dropped. Never fails.
    QCoro::Task<> load(QList<LaunchItem> excluding);
    // A running load no longer touches the model.
    void cancelLoad();

    // The applications whose name, or failing that whose path, contains the search text, ignoring case and
    // accents. An empty search keeps all; blanks are searched for like any other text.
    QList<LaunchItem> visibleApplications() const;
    // Whether an item passes the search; an empty search passes every item.
    bool matchesSearch(const LaunchItem& item) const;
    // The file URLs of the ticked applications in list order.
    QList<QUrl> selectedURLs() const;

    // Runs the open panel for application entries; the chosen URLs, none when the user cancels.
    static std::optional<QList<QUrl>> browse(OpenPanel& panel, bool allowsMultipleSelection, QWidget* parent);
    // Where the panel starts: the user's applications folder, else the system's.
    static QString applicationsFolder();

Q_SIGNALS:
    void applicationsChanged();
    void searchChanged();
    void selectionChanged();
    void loadingChanged();
    // Any of the above.
    void changed();

private:
    void updateApplications(const ApplicationSeed& seed, const QList<ApplicationCandidate>& indexed,
                            const QList<LaunchItem>& excluding);
    ApplicationIdentity identity(const LaunchItem& item) const;

    std::shared_ptr<const Workspace> workspace_;
    QStringList preferredLanguages_;
    QList<LaunchItem> applications_;
    QString search_;
    QSet<QString> selection_;
    bool loading_ = true;
    // Raised by cancelLoad(); a load whose number is older drops its answer.
    std::uint64_t generation_ = 0;
};

} // namespace corvelle
