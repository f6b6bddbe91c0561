#include "AwaitTask.h"
#include "EventLoopWait.h"
#include "Linux/SecretServiceStorage.h"
#include "PrivateSecretService.h"
#include "QtPrinters.h"
#include "SecretStorage.h"
#include "TempDir.h"
#include "feedback/FeedbackFailure.h"
#include "feedback/FeedbackPrinters.h"
#include "feedback/KeychainFeedbackCredentials.h"
#include "feedback/SystemFeedbackCredentialStorage.h"
#include "foundation/CorvelleIdentity.h"

#include <QCryptographicHash>
#include <QHash>
#include <QPair>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace corvelle {
namespace {

using Key = QPair<QString, QString>;

// A secret store in memory that the test scripts: it may be locked, refuse or lose what it stores, and let
// another writer in after any of its steps. Like the Secret Service it replaces on store.
class ScriptedSecrets final : public SecretStorage {
public:
    struct Item {
        QString label;
        QByteArray value;
    };

    QCoro::Task<std::optional<QByteArray>> read(QString service, QString account) override {
        if (locked) {
            throw SecretStorageError("the collection is locked");
        }
        ++reads;
        const std::optional<Item> item = items.contains({service, account})
                                             ? std::optional<Item>(items.value({service, account}))
                                             : std::nullopt;
        interleave("read");
        co_return item ? std::optional<QByteArray>(item->value) : std::nullopt;
    }

    QCoro::Task<> store(QString service, QString account, QString label, QString value) override {
        if (locked || refusesStores) {
            throw SecretStorageError("refused");
        }
        ++stores;
        if (!losesStores) {
            items.insert({service, account}, {label, value.toUtf8()});
        }
        interleave("store");
        co_return;
    }

    QHash<Key, Item> items;
    bool locked = false;
    bool refusesStores = false;
    bool losesStores = false;
    int reads = 0;
    int stores = 0;
    // Runs after each read and store, as another writer would between them.
    std::function<void(const char* step)> interleave = [](const char*) {};
};

const QString endpoint = QStringLiteral("https://feedback.example");
const QString readText = QStringLiteral("无法读取反馈凭证，请解锁系统钥匙串后重试。");
const QString saveText = QStringLiteral("反馈凭证未能存入钥匙串，内容已保留，请稍后重试。");

// The service and account of an endpoint's item.
Key key(const QString& at = endpoint) {
    return {QStringLiteral("com.marrowfell.corvelle.feedback"),
            QString::fromLatin1(QCryptographicHash::hash(at.toUtf8(), QCryptographicHash::Sha256).toHex())};
}

class FeedbackCredentialsTest : public ::testing::Test {
protected:
    FeedbackCredentialsTest() { test::ensureGuiApplication(); }

    QString token(const QString& at = endpoint) { return test::awaitTask(credentials.token(at)); }
    // The failure's text, or an empty text when the token came.
    QString failure(const QString& at = endpoint) {
        try {
            token(at);
        } catch (const FeedbackFailure& failure) {
            return failure.description();
        }
        return {};
    }

    ScriptedSecrets secrets;
    KeychainFeedbackCredentials credentials{std::make_unique<SystemFeedbackCredentialStorage>(secrets)};
};

TEST_F(FeedbackCredentialsTest, TheAccountIsTheEndpointsSha256InHex) {
    EXPECT_EQ(KeychainFeedbackCredentials::account(endpoint), key().second);
    EXPECT_EQ(KeychainFeedbackCredentials::account(u"abc"),
              QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    EXPECT_EQ(CorvelleIdentity::feedbackCredentialService(), key().first);
}

TEST_F(FeedbackCredentialsTest, OneTokenPerEndpointMadeOnceAndKept) {
    const QString first = token();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(first).hasMatch())
        << first.toStdString();
    ASSERT_EQ(secrets.stores, 1);
    ASSERT_TRUE(secrets.items.contains(key()));
    EXPECT_EQ(secrets.items.value(key()).value, first.toUtf8());
    EXPECT_EQ(secrets.items.value(key()).label, QStringLiteral("Corvelle Feedback"));

    EXPECT_EQ(token(), first);
    EXPECT_EQ(secrets.stores, 1);

    // Texts that differ by a trailing "/" are two endpoints.
    const QString other = token(endpoint + u'/');
    EXPECT_NE(other, first);
    EXPECT_EQ(secrets.stores, 2);
    EXPECT_TRUE(secrets.items.contains(key(endpoint + u'/')));
    // A stored token is returned as it is, even an empty one.
    secrets.items.insert(key(QStringLiteral("https://empty.example")), {QString(), QByteArray()});
    EXPECT_EQ(token(QStringLiteral("https://empty.example")), QString());
    EXPECT_EQ(secrets.stores, 2);
}

TEST_F(FeedbackCredentialsTest, InARaceTheOtherWritersTokenIsReturned) {
    const QByteArray theirs(64, 'e');
    struct Case {
        const char* name;
        // The step after which the other writer stores, and how often it has happened by then.
        const char* after;
        int count;
        int ourStores;
    };
    const Case cases[] = {
        {"between our first look and our save", "read", 1, 0},
        {"between our store and our look back", "store", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        secrets.items.clear();
        secrets.stores = 0;
        int seen = 0;
        secrets.interleave = [&](const char* step) {
            if (QByteArray(step) == c.after && ++seen == c.count) {
                secrets.items.insert(key(), {QStringLiteral("Corvelle Feedback"), theirs});
            }
        };
        EXPECT_EQ(token(), QString::fromLatin1(theirs));
        EXPECT_EQ(secrets.stores, c.ourStores);
        EXPECT_EQ(secrets.items.value(key()).value, theirs);
    }
}

TEST_F(FeedbackCredentialsTest, AStoreThatCannotBeAskedOrKeepsNothingFailsWithItsText) {
    secrets.locked = true;
    EXPECT_EQ(failure(), readText);
    EXPECT_TRUE(secrets.items.isEmpty());

    secrets.locked = false;
    secrets.refusesStores = true;
    EXPECT_EQ(failure(), saveText);
    EXPECT_TRUE(secrets.items.isEmpty());

    secrets.refusesStores = false;
    secrets.losesStores = true;
    EXPECT_EQ(failure(), saveText);
    EXPECT_TRUE(secrets.items.isEmpty());

    // Stored bytes that are not UTF-8 are neither replaced nor removed, so the failure repeats.
    secrets.losesStores = false;
    secrets.stores = 0;
    secrets.items.insert(key(), {QStringLiteral("Corvelle Feedback"), QByteArray("\xff\xfe token", 8)});
    EXPECT_EQ(failure(), readText);
    EXPECT_EQ(failure(), readText);
    EXPECT_EQ(secrets.stores, 0);
    EXPECT_EQ(secrets.items.value(key()).value, QByteArray("\xff\xfe token", 8));
}

TEST_F(FeedbackCredentialsTest, TheStorageSavesOnlyWhenNothingIsStored) {
    SystemFeedbackCredentialStorage storage(secrets);
    const auto [service, account] = key();
    EXPECT_EQ(test::awaitTask(storage.read(service, account)), std::nullopt);
    EXPECT_EQ(test::awaitTask(storage.save(QStringLiteral("mine"), service, account)),
              QStringLiteral("mine"));
    EXPECT_EQ(test::awaitTask(storage.save(QStringLiteral("later"), service, account)),
              QStringLiteral("mine"));
    EXPECT_EQ(secrets.stores, 1);
    EXPECT_EQ(test::awaitTask(storage.read(service, account)), QStringLiteral("mine"));
}

// The whole chain as the program builds it, against a real Secret Service: the item is the one another client
// of the service sees, a client made anew finds the same token, and the item outlasts a restart of the
// service.
TEST(FeedbackCredentialsInTheSecretService, TheTokenIsStoredOnceAndOutlastsARestart) {
    using test::PrivateSecretService;
    if (!PrivateSecretService::runsInside()) {
        return;
    }
    std::optional<PrivateSecretService> keyring(std::in_place);
    ASSERT_TRUE(keyring->ready()) << PrivateSecretService::requirement;
    const auto [service, account] = key();
    const QStringList attributes = {QStringLiteral("server"), service, QStringLiteral("user"), account};
    const auto lookUp = [&] {
        return PrivateSecretService::secretTool(QStringList{QStringLiteral("lookup")} + attributes);
    };
    const auto labels = [&] {
        return PrivateSecretService::secretTool(
            QStringList{QStringLiteral("search"), QStringLiteral("--all")} + attributes);
    };
    const auto tokenFromANewClient = [] {
        SecretServiceStorage secrets;
        KeychainFeedbackCredentials credentials(std::make_unique<SystemFeedbackCredentialStorage>(secrets));
        return test::awaitTask(credentials.token(endpoint));
    };

    const QString token = tokenFromANewClient();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(token).hasMatch());
    EXPECT_EQ(lookUp(), token);
    EXPECT_EQ(labels().count(QStringLiteral("label = Corvelle Feedback")), 1) << labels().toStdString();
    EXPECT_EQ(labels().count(QStringLiteral("label = ")), 1) << labels().toStdString();
    EXPECT_EQ(tokenFromANewClient(), token);

    // The daemon keeps it in its keyring file and gives it back once unlocked again.
    keyring.reset();
    keyring.emplace();
    ASSERT_TRUE(keyring->ready()) << PrivateSecretService::requirement;
    EXPECT_EQ(lookUp(), token);
    EXPECT_EQ(labels().count(QStringLiteral("label = Corvelle Feedback")), 1) << labels().toStdString();

    // The keyring file is the daemon's, encrypted: no file holds the token in the clear.
    EXPECT_EQ(test::filesHolding(PrivateSecretService::home(), token.toUtf8()), QStringList());
    EXPECT_EQ(test::filesHolding(qEnvironmentVariable("XDG_RUNTIME_DIR"), token.toUtf8()), QStringList());
}

} // namespace
} // namespace corvelle
