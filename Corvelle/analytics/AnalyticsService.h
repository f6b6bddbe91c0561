#pragma once

#include "analytics/AnalyticsAction.h"
#include "settings/Configuration.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <memory>
#include <optional>

namespace corvelle {

// The usage-analytics service as the store, the application delegate and the reset use it. Everything runs on
// the GUI thread and nothing reports an error to the caller.
class AnalyticsService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool sharingEnabled READ sharingEnabled NOTIFY sharingEnabledChanged)

public:
    // How the store sets the service up.
    struct Options {
        // The ledger file, "analytics.json" in the data folder.
        QString fileURL;
        // The validated collector address; none disables uploads.
        std::optional<QUrl> endpoint;
        // A settings file existed when the program started.
        bool existingInstallation = false;
        // The bundle information switches the feature on.
        bool featureEnabled = false;
        bool automaticallyUploads = true;

        bool operator==(const Options&) const = default;
    };

    using QObject::QObject;

    // The service the program runs with for these options.
    static std::unique_ptr<AnalyticsService> make(const Options& options);

    // Once, when launching has finished.
    virtual void start(const Configuration& configuration) = 0;
    // After every autosave.
    virtual void preferencesChanged(const Configuration& configuration) = 0;
    virtual void record(AnalyticsAction action, const Configuration& configuration) = 0;
    // Records nothing when the token is none or belongs to an earlier consent generation.
    virtual void record(AnalyticsAction action, const Configuration& configuration,
                        const std::optional<QUuid>& consentToken) = 0;
    // The current consent generation while sharing is on and the ledger can be written; none otherwise.
    virtual std::optional<QUuid> consentToken() const = 0;
    // Stops sharing and erases the consent and the reports; false only when the ledger could neither be
    // written nor deleted.
    virtual bool clear() = 0;
    // Writes the ledger when it is writable; whether it did.
    virtual bool persist() = 0;
    virtual bool sharingEnabled() const = 0;
    virtual bool writable() const = 0;

Q_SIGNALS:
    void sharingEnabledChanged();
};

// The service with the feature switched off: it keeps the options it was made with, records nothing and never
// touches its file.
class DisabledAnalyticsService final : public AnalyticsService {
    Q_OBJECT

public:
    explicit DisabledAnalyticsService(Options options, QObject* parent = nullptr);

    const Options& options() const { return options_; }

    void start(const Configuration& configuration) override;
    void preferencesChanged(const Configuration& configuration) override;
    void record(AnalyticsAction action, const Configuration& configuration) override;
    void record(AnalyticsAction action, const Configuration& configuration,
                const std::optional<QUuid>& consentToken) override;
    std::optional<QUuid> consentToken() const override;
    bool clear() override;
    bool persist() override;
    bool sharingEnabled() const override;
    bool writable() const override;

private:
    Options options_;
};

} // namespace corvelle
