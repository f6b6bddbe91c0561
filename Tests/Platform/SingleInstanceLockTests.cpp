#include "Linux/SingleInstanceLock.h"
#include "QtPrinters.h"
#include "TempDir.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace corvelle;
using State = SingleInstanceLock::State;

TEST(SingleInstanceLock, OneHolderAtATimeWithItsProcessIdentifierAsContent) {
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("run/com.marrowfell.corvelle.lock"));
    const QByteArray pid = QByteArray::number(::getpid()) + '\n';

    auto first = std::make_unique<SingleInstanceLock>(path);
    ASSERT_EQ(first->state(), State::held);
    EXPECT_EQ(test::readAll(path), pid);
    EXPECT_EQ(test::permissions(path), 0600u);
    EXPECT_EQ(test::permissions(dir.file(QStringLiteral("run"))), 0700u);

    // A second opening is a second holder as far as the kernel is concerned, like another process.
    const SingleInstanceLock second(path);
    EXPECT_EQ(second.state(), State::heldElsewhere);
    EXPECT_EQ(test::readAll(path), pid) << "a copy that finds the lock taken leaves the content alone";

    first.reset();
    EXPECT_EQ(SingleInstanceLock(path).state(), State::held) << "released with its holder";
}

TEST(SingleInstanceLock, ChildProcessesDoNotKeepTheLock) {
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("corvelle.lock"));
    auto lock = std::make_unique<SingleInstanceLock>(path);
    ASSERT_EQ(lock->state(), State::held);

    QProcess child;
    child.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(child.waitForStarted());
    lock.reset();

    EXPECT_EQ(SingleInstanceLock(path).state(), State::held)
        << "a child that inherited the descriptor would hold the lock after its parent ended";
    child.kill();
    child.waitForFinished();
}

TEST(SingleInstanceLock, UnavailableWhenTheFileCannotBeMade) {
    test::TempDir dir;
    QFile blocker(dir.file(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    EXPECT_EQ(SingleInstanceLock(dir.file(QStringLiteral("file/corvelle.lock"))).state(), State::unavailable);
}

TEST(SingleInstanceLock, DefaultPathPrefersTheRuntimeFolder) {
    struct Case {
        QString runtime;
        QString expected;
    };
    const QString data = QStringLiteral("/home/u/.local/share/Corvelle");
    const Case cases[] = {
        {QStringLiteral("/run/user/1000"), QStringLiteral("/run/user/1000/com.marrowfell.corvelle.lock")},
        {QString(), data + QStringLiteral("/com.marrowfell.corvelle.lock")},
        {QStringLiteral("relative/run"), data + QStringLiteral("/com.marrowfell.corvelle.lock")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SingleInstanceLock::defaultPath(c.runtime, data), c.expected) << c.runtime.toStdString();
    }
}
