/*
 * Exercises secret storage against a live secret service started for the test, and against the
 * in-memory storage of the simulated platform. The service tests return at once unless they run
 * inside the private environment; otherwise they start a keyring and require it to be ready before
 * the first storage call. Storage calls yield tasks that awaitTask finishes before the next step,
 * so a read sees the store before it. Searches of the folders for the secret's bytes then show
 * whether a clear copy was left.
 */
#include "AwaitTask.h"
#include "EventLoopWait.h"
#include "Linux/SecretServiceStorage.h"
#include "Platform.h"
#include "PrivateSecretService.h"
#include "QtPrinters.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace corvelle {
namespace {

using test::awaitTask;
using test::PrivateSecretService;

const QString service = QStringLiteral("com.marrowfell.corvelle.feedback");
const QString account = QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");

using test::filesHolding;

TEST(SecretServiceStorage, KeepsTheSecretInTheSecretServiceUnderItsServiceAndLabel) {
    // A plain return makes gtest report a pass, not a skip, so a pass outside the private service
    // says nothing about storage.
    if (!PrivateSecretService::runsInside()) {
        return;
    }
    PrivateSecretService keyring;
    ASSERT_TRUE(keyring.ready()) << PrivateSecretService::requirement;
    const QString secret = QStringLiteral("4e124000ebf0995d5715ab3f5643b6d59006bf06858616a228dbf38e332731d4");

    auto storage = std::make_unique<SecretServiceStorage>();
    // A missing item reads as nullopt and does not throw. This also shows that the keyring starts
    // without the item, so the later read proves the store.
    EXPECT_EQ(awaitTask(storage->read(service, account)), std::nullopt);
    awaitTask(storage->store(service, account, QStringLiteral("Corvelle Feedback"), secret));
    EXPECT_EQ(awaitTask(storage->read(service, account)), secret.toUtf8());

    // Another client of the service sees the item as stored: its attributes, its label, its secret.
    const QStringList attributes = {QStringLiteral("server"), service, QStringLiteral("user"), account};
    EXPECT_EQ(PrivateSecretService::secretTool(QStringList{QStringLiteral("lookup")} + attributes), secret);
    const QString described = PrivateSecretService::secretTool(
        QStringList{QStringLiteral("search"), QStringLiteral("--all")} + attributes);
    EXPECT_TRUE(described.contains(QStringLiteral("label = Corvelle Feedback"))) << described.toStdString();
    // The search asks for all matches, so a second item under the same attributes would add a
    // second label line.
    EXPECT_EQ(described.count(QStringLiteral("label = ")), 1) << described.toStdString();

    // Read back by a client made anew; storing again replaces the one item.
    storage = std::make_unique<SecretServiceStorage>();
    EXPECT_EQ(awaitTask(storage->read(service, account)), secret.toUtf8());
    // Service and account must both match: this read changes only the account, the next only the
    // service.
    EXPECT_EQ(awaitTask(storage->read(service, QStringLiteral("another"))), std::nullopt);
    EXPECT_EQ(awaitTask(storage->read(QStringLiteral("com.example.other"), account)), std::nullopt);

    // The keyring file is the daemon's, encrypted: no file holds the secret in the clear.
    EXPECT_FALSE(filesHolding(PrivateSecretService::home(), QByteArray()).isEmpty());
    EXPECT_EQ(filesHolding(PrivateSecretService::home(), secret.toUtf8()), QStringList());
    EXPECT_EQ(filesHolding(qEnvironmentVariable("XDG_RUNTIME_DIR"), secret.toUtf8()), QStringList());
}

TEST(SecretServiceStorage, WithoutTheServiceEveryCallFailsAndNothingFallsBackToAFile) {
    if (!PrivateSecretService::runsInside()) {
        return;
    }
    PrivateSecretService keyring;
    ASSERT_TRUE(keyring.ready()) << PrivateSecretService::requirement;
    // Stopping a service that was ready ties the failures below to its absence, not to a broken
    // setup.
    keyring.stop();

    SecretServiceStorage storage;
    // An unreachable service must throw; nullopt would tell the caller that no such secret exists.
    EXPECT_THROW(awaitTask(storage.read(service, account)), SecretStorageError);
    EXPECT_THROW(awaitTask(storage.store(service, account, QStringLiteral("Corvelle Feedback"),
                                         QStringLiteral("s3cret-token"))),
                 SecretStorageError);
    EXPECT_EQ(filesHolding(PrivateSecretService::home(), "s3cret-token"), QStringList());
}

TEST(SimulatedSecretStorage, KeepsSecretsInThisProcesssMemoryOnly) {
    test::TempDir state;
    const Platform platform = Platform::simulated(state.path());
    SecretStorage& storage = *platform.secrets;
    EXPECT_EQ(awaitTask(storage.read(service, account)), std::nullopt);
    awaitTask(storage.store(service, account, QStringLiteral("Corvelle Feedback"), QStringLiteral("first")));
    // The same service and account again: the new value replaces "first", and the read below
    // returns only "s3cret-token".
    awaitTask(
        storage.store(service, account, QStringLiteral("Corvelle Feedback"), QStringLiteral("s3cret-token")));
    EXPECT_EQ(awaitTask(storage.read(service, account)), QByteArray("s3cret-token"));
    EXPECT_EQ(awaitTask(storage.read(service, QStringLiteral("another"))), std::nullopt);
    EXPECT_EQ(filesHolding(state.path(), "s3cret-token"), QStringList());
    // Another process's Simulated platform, like a new one here, starts without them.
    EXPECT_EQ(awaitTask(Platform::simulated(state.path()).secrets->read(service, account)), std::nullopt);
}

} // namespace
} // namespace corvelle
