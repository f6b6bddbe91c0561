/*
 * Exercises the local socket through which one process asks another to come forward: a
 * ReopenChannel listens on a path and runs its callback, while the static ask reports whether
 * anybody answered there. Both ends live in the test process, so the callback count is awaited
 * with waitUntil. Each test derives its path from a fresh temporary folder.
 */
#include "EventLoopWait.h"
#include "TempDir.h"
#include "app/ReopenChannel.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace corvelle {
namespace {

using namespace std::chrono_literals;

TEST(ReopenChannel, OnlyTheRequestItselfOpensTheMainWindow) {
    test::TempDir folder;
    const QString path = ReopenChannel::defaultPath(folder.path());
    ASSERT_TRUE(path.startsWith(folder.path() + QStringLiteral("/com.marrowfell.corvelle.")));
    int reopened = 0;
    ReopenChannel channel(path, [&reopened] { ++reopened; });
    ASSERT_TRUE(channel.isListening());

    EXPECT_TRUE(ReopenChannel::ask(path, 1s));
    EXPECT_TRUE(test::waitUntil([&] { return reopened == 1; }));

    // Three payloads that must not count: another line, 4096 bytes with no line end, and the bare
    // word without one.
    for (const QByteArray& other : {QByteArray("show\n"), QByteArray(4096, 'x'), QByteArray("reopen")}) {
        QLocalSocket socket;
        socket.connectToServer(path);
        ASSERT_TRUE(socket.waitForConnected(1000));
        socket.write(other);
        socket.flush();
        socket.disconnectFromServer();
    }
    // The count was 1 before the strays, so 2 after one more real request leaves no room for them.
    EXPECT_TRUE(ReopenChannel::ask(path, 1s));
    EXPECT_TRUE(test::waitUntil([&] { return reopened == 2; }));
    EXPECT_EQ(reopened, 2) << "nothing but the request counts";
}

TEST(ReopenChannel, ASocketLeftByACopyThatDiedIsReplacedAndNobodyListeningIsNoAnswer) {
    test::TempDir folder;
    const QString path = ReopenChannel::defaultPath(folder.path());
    EXPECT_FALSE(ReopenChannel::ask(path, 1s)) << "nobody listens";
    // A copy that died leaves its bound socket behind, with nobody listening on it.
    const int dead = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // The strict less-than leaves a byte for the terminating zero. The memcpy does not write it;
    // the zero-initialised address already holds it.
    ASSERT_LT(static_cast<std::size_t>(name.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    ASSERT_EQ(::bind(dead, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ::close(dead);
    // Closing a bound Unix socket does not remove its file, so a plain bind to this path would now
    // fail.
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(ReopenChannel::ask(path, 1s));
    int reopened = 0;
    ReopenChannel channel(path, [&reopened] { ++reopened; });
    EXPECT_TRUE(channel.isListening());
    EXPECT_TRUE(ReopenChannel::ask(path, 1s));
    EXPECT_TRUE(test::waitUntil([&] { return reopened == 1; }));
    EXPECT_TRUE(ReopenChannel::defaultPath(QStringLiteral("relative/run")).isEmpty());
}

} // namespace
} // namespace corvelle
