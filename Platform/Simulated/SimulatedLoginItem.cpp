/*
 * Keeps a login item's state in one JSON object of the state folder. The instance methods and the
 * static setters go through the same file, so a status set in one process is what another reads
 * next. Registering and unregistering both run through change(), which either reports the stored
 * failure or writes the next status. Nothing is cached: status() reads the file on each call.
 */
#include "SimulatedLoginItem.h"

#include "foundation/AtomicFile.h"

#include <cmath>

namespace corvelle {

namespace {

const QString fileName = QStringLiteral("login-item.json");
const QString statusKey = QStringLiteral("status");
const QString afterRegisteringKey = QStringLiteral("statusAfterRegistering");
const QString failureKey = QStringLiteral("failure");

// Only a whole number names a status.
std::optional<LoginItem::Status> statusFrom(const QVariant& value) {
    const int type = value.typeId();
    if (type != QMetaType::Int && type != QMetaType::LongLong && type != QMetaType::ULongLong &&
        type != QMetaType::Double) {
        return std::nullopt;
    }
    const double number = value.toDouble();
    // Written as a negated range so that NaN, which fails every comparison, is rejected too. 2.0
    // passes as requiresApproval; 1.5, -1 and 4 name no status.
    if (!(number >= 0 && number <= 3) || number != std::trunc(number)) {
        return std::nullopt;
    }
    // These numbers must match the enumerators' own values, because the setters and change() store
    // static_cast<int>(status).
    switch (static_cast<int>(number)) {
    case 0:
        return LoginItem::Status::notRegistered;
    case 1:
        return LoginItem::Status::enabled;
    case 2:
        return LoginItem::Status::requiresApproval;
    default:
        return LoginItem::Status::notFound;
    }
}

} // namespace

SimulatedLoginItem::SimulatedLoginItem(const QString& stateFolder)
    : stateFolder_(stateFolder), file_(stateFolder, fileName) {}

LoginItem::Status SimulatedLoginItem::status() const {
    return statusFrom(file_.readObject().value(statusKey)).value_or(Status::notRegistered);
}

std::optional<QString> SimulatedLoginItem::change(bool registering) {
    std::optional<QString> failure;
    try {
        file_.updateObject([&](QVariantMap& object) {
            // Only a string counts as a failure. Returning here leaves the status as it was, for
            // unregistering as well as registering.
            if (const QVariant set = object.value(failureKey); set.typeId() == QMetaType::QString) {
                failure = set.toString();
                return;
            }
            const Status next = registering
                                    ? statusFrom(object.value(afterRegisteringKey)).value_or(Status::enabled)
                                    : Status::notRegistered;
            object.insert(statusKey, static_cast<int>(next));
        });
    } catch (const FileError& error) {
        // A state file that cannot be written is reported as a failed change instead of throwing
        // to the caller.
        return QString::fromLocal8Bit(error.what());
    }
    return failure;
}

std::optional<QString> SimulatedLoginItem::registerItem() {
    return change(true);
}

std::optional<QString> SimulatedLoginItem::unregisterItem() {
    return change(false);
}

QUrl SimulatedLoginItem::settingsLocation() const {
    return QUrl::fromLocalFile(stateFolder_);
}

void SimulatedLoginItem::setStatus(const QString& stateFolder, Status status) {
    SimulatedStateFile(stateFolder, fileName).updateObject([&](QVariantMap& object) {
        object.insert(statusKey, static_cast<int>(status));
    });
}

void SimulatedLoginItem::setStatusAfterRegistering(const QString& stateFolder, Status status) {
    SimulatedStateFile(stateFolder, fileName).updateObject([&](QVariantMap& object) {
        object.insert(afterRegisteringKey, static_cast<int>(status));
    });
}

void SimulatedLoginItem::setFailure(const QString& stateFolder, const std::optional<QString>& failure) {
    SimulatedStateFile(stateFolder, fileName).updateObject([&](QVariantMap& object) {
        if (failure) {
            object.insert(failureKey, *failure);
        } else {
            object.remove(failureKey);
        }
    });
}

} // namespace corvelle
