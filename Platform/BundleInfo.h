#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace corvelle {

// The bundle information of the program: Resources/Info.json as built in, or the file named by
// CORVELLE_BUNDLE_INFO for a run. Reads are typed: a value of another type reads as missing.
class BundleInfo {
public:
    explicit BundleInfo(QVariantMap dictionary = {});

    // The information of this process, read once.
    static const BundleInfo& main();
    // The information in a JSON file; empty when the file cannot be read or holds no object.
    static BundleInfo load(const QString& path);

    // Keys of the update feed and the public key that checks its updates.
    static QString updateFeedURLKey() { return QStringLiteral("CorvelleUpdateFeedURL"); }
    static QString updatePublicKeyKey() { return QStringLiteral("CorvelleUpdatePublicKey"); }

    const QVariantMap& dictionary() const { return dictionary_; }
    // The text at the key; none when it is missing or not a string.
    std::optional<QString> string(const QString& key) const;
    // The switch at the key; false when it is missing or not a Boolean.
    bool boolean(const QString& key) const;

private:
    QVariantMap dictionary_;
};

} // namespace corvelle
