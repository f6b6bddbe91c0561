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
    const QString path = SingleInstanceLock::defaultPath(dir.file(QStringLiteral("data")));
    EXPECT_EQ(path, dir.file(QStringLiteral("data/instance.lock")));
    const QByteArray pid = QByteArray::number(::getpid()) + '\n';

    auto first = std::make_unique<SingleInstanceLock>(path);
    ASSERT_EQ(first->state(), State::held);
    EXPECT_EQ(test::readAll(path), pid);
    EXPECT_EQ(test::permissions(path), 0600u);
    EXPECT_EQ(test::permissions(dir.file(QStringLiteral("data"))), 0700u);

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
