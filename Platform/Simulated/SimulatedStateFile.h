#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace corvelle {

// One file of the Simulated state folder. Every access holds an exclusive flock on "<name>.lock" beside it,
// so the program, its watchdog and a test never see each other's half-done changes; writes replace the file
// atomically.
class SimulatedStateFile {
public:
    SimulatedStateFile(const QString& folder, const QString& name);

    // The content, none when the file is missing or cannot be read.
    std::optional<QByteArray> read() const;

    // Hands the content to change under the lock and writes what it answers; answering none writes nothing.
    // False when the lock cannot be had or the write fails.
    bool
    update(const std::function<std::optional<QByteArray>(const std::optional<QByteArray>&)>& change) const;

    bool append(const QByteArray& bytes) const;

    // The content as a JSON object, read as Qt's variants (Json::toVariant): empty when the file is missing
    // or holds no object.
    QVariantMap readObject() const;
    // Edits the object under the lock (an unreadable file starts empty); throws FileError when it cannot be
    // written.
    void updateObject(const std::function<void(QVariantMap&)>& edit) const;

    // A switch of such an object: `fallback` unless the member is a real Boolean.
    static bool flag(const QVariantMap& object, const QString& key, bool fallback);

private:
    QString path_;
};

} // namespace corvelle
