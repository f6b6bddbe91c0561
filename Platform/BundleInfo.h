#pragma once

#include "update/UpdateConfiguration.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace corvelle {

// The bundle information of the program: Resources/Info.json as built in, or the file named by
// CORVELLE_BUNDLE_INFO for a run. Reads are typed: a value of another type reads as missing. The bundle's
// other resources lie beside its information: built in, or in the folder of that file.
class BundleInfo {
public:
    // `resourceFolder`: ":" for the resources built into the program.
    explicit BundleInfo(QVariantMap dictionary = {}, QString resourceFolder = QStringLiteral(":"));

    // The information of this process, read once.
    static const BundleInfo& main();
    // The information in a JSON file, with the resources in its folder; empty when the file cannot be read
    // or holds no object.
    static BundleInfo load(const QString& path);

    // Keys of the update feed and the public key that checks its updates.
    static QString updateFeedURLKey() { return UpdateConfiguration::feedURLKey(); }
    static QString updatePublicKeyKey() { return UpdateConfiguration::publicKeyKey(); }
    // Key of the maker's support address, which the privacy text and the about window name.
    static QString supportEmailKey() { return QStringLiteral("CorvelleSupportEmail"); }

    const QVariantMap& dictionary() const { return dictionary_; }
    // Where the bundle's resource of that file name is, whether or not it exists.
    QString resourcePath(const QString& name) const { return resourceFolder_ + u'/' + name; }
    // The text at the key; none when it is missing or not a string.
    std::optional<QString> string(const QString& key) const;
    // The switch at the key; false when it is missing or not a Boolean.
    bool boolean(const QString& key) const;

private:
    QVariantMap dictionary_;
    QString resourceFolder_;
};

} // namespace corvelle
