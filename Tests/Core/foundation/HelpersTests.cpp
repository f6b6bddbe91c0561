/*
 * Exercises the small helpers for time, files, UUID text, character counting and URI splitting.
 * The file tests work on real files in a temporary folder and look at content, mode and leftovers
 * after both successful and failed writes. The text helpers are pure calls, compared with literal
 * results; refusal shows as an empty optional.
 */
#include "QtPrinters.h"
#include "TempDir.h"
#include "foundation/AtomicFile.h"
#include "foundation/Graphemes.h"
#include "foundation/Uptime.h"
#include "foundation/UriComponents.h"
#include "foundation/UuidText.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace corvelle;

TEST(Uptime, IsMonotonicAndBoundsAreInclusiveWithinTolerance) {
    const double first = Uptime::now();
    EXPECT_GT(first, 0.0);
    // Two readings may fall on the same tick, so equality is allowed.
    EXPECT_GE(Uptime::now(), first);

    // The difference carries rounding error and is not exactly the double 0.18, which is why the
    // comparison has a tolerance. The next line bounds it: 2e-9 too much is already outside.
    EXPECT_TRUE(Uptime::isWithin(10.28 - 10.10, 0.18));
    EXPECT_FALSE(Uptime::isWithin(0.18 + 2e-9, 0.18));
    // The subtractions leave about -2.8e-17, which is lost when 2.0 is added, so this is the limit
    // itself and must count as reached.
    EXPECT_TRUE(Uptime::hasReached(0.3 - 0.1 - 0.2 + 2.0, 2.0));
    EXPECT_FALSE(Uptime::hasReached(2.0 - 2e-9, 2.0));
}

TEST(AtomicFile, WritesWithTheAskedModeAndReplacesContent) {
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("a.json"));
    AtomicFile::write(path, "first", 0600);
    EXPECT_EQ(test::readAll(path), "first");
    EXPECT_EQ(test::permissions(path), 0600u);

    // No mode is passed here, so the 0600 seen below can come only from the file being replaced.
    AtomicFile::write(path, "second");
    EXPECT_EQ(test::readAll(path), "second");
    EXPECT_EQ(test::permissions(path), 0600u) << "an existing file keeps its mode";
    // Hidden files are listed too, or a leftover whose name starts with a dot would go unnoticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary left behind";
}

TEST(AtomicFile, FailedWriteKeepsTheOldFile) {
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("settings.json"));
    AtomicFile::write(path, "old");

    // The target's place is taken by a non-empty folder, so the rename must fail.
    const QString blocked = dir.file(QStringLiteral("blocked"));
    QDir().mkpath(blocked + QStringLiteral("/inside"));
    EXPECT_THROW(AtomicFile::write(blocked, "new"), FileError);
    // The parent folder doesn't exist, and write reports that instead of creating it.
    EXPECT_THROW(AtomicFile::write(dir.file(QStringLiteral("missing/x.json")), "new"), FileError);

    EXPECT_EQ(test::readAll(path), "old");
    // The filter leaves out the folder "blocked", so the one entry is settings.json and the failed
    // write has removed its temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(AtomicFile, CreatesFoldersWithModeIncludingParents) {
    test::TempDir dir;
    const QString leaf = dir.file(QStringLiteral("a/b/c"));
    // The mode has to reach the parents made on the way, not just the last folder.
    AtomicFile::createDirectories(leaf, 0700);
    EXPECT_EQ(test::permissions(dir.file(QStringLiteral("a"))), 0700u);
    EXPECT_EQ(test::permissions(leaf), 0700u);

    ::chmod(QFile::encodeName(dir.file(QStringLiteral("a"))).constData(), 0755);
    // With "a" now at 0755, a second call that set modes again would show up as 0700.
    AtomicFile::createDirectories(leaf, 0700);
    EXPECT_EQ(test::permissions(dir.file(QStringLiteral("a"))), 0755u) << "existing folders are left alone";

    AtomicFile::write(dir.file(QStringLiteral("file")), "x");
    // A regular file stands where a parent folder is needed, so this must throw.
    EXPECT_THROW(AtomicFile::createDirectories(dir.file(QStringLiteral("file/sub"))), FileError);
}

TEST(UuidText, WritesUpperCaseAndReadsEitherCase) {
    const QUuid uuid = QUuid::fromString(u"0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(UuidText::upper(uuid), QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));
    EXPECT_EQ(UuidText::lower(uuid), QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    EXPECT_EQ(UuidText::parse(u"0F8FAD5B-D9CB-469F-A165-70867728950E"), uuid);
    EXPECT_EQ(UuidText::parse(u"0f8fad5b-d9cb-469f-a165-70867728950e"), uuid);
    // QUuid::fromString accepts braces, so parse has to be stricter than Qt. The next two texts
    // are one digit short and start with a letter that is no hex digit.
    EXPECT_EQ(UuidText::parse(u"{0f8fad5b-d9cb-469f-a165-70867728950e}"), std::nullopt);
    EXPECT_EQ(UuidText::parse(u"0f8fad5b-d9cb-469f-a165-70867728950"), std::nullopt);
    EXPECT_EQ(UuidText::parse(u"zf8fad5b-d9cb-469f-a165-70867728950e"), std::nullopt);
}

TEST(Graphemes, CountsUserPerceivedCharacters) {
    EXPECT_EQ(Graphemes::count(QString()), 0);
    EXPECT_EQ(Graphemes::count(QStringLiteral("⌫")), 1);
    // Two UTF-16 units, the letter and a combining accent, make one character. The flag below
    // takes four units, so with the "a" five units count as 2.
    EXPECT_EQ(Graphemes::count(QStringLiteral("e\u0301")), 1);
    EXPECT_EQ(Graphemes::count(QStringLiteral("🇨🇳a")), 2);
    EXPECT_EQ(Graphemes::count(QStringLiteral("右 Command")), 9);
}

TEST(UriComponents, SplitsRawTextKeepingCase) {
    const auto parts = UriComponents::split(u"HTTPS://user:pw@Example.COM:8443/A%20b?q#f");
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->scheme, QStringLiteral("HTTPS"));
    EXPECT_TRUE(parts->hasUser);
    EXPECT_TRUE(parts->hasPassword);
    // Scheme and host keep their case here, whereas QUrl would lower it.
    EXPECT_EQ(parts->host, QStringLiteral("Example.COM"));
    EXPECT_EQ(parts->port, 8443);
    EXPECT_EQ(parts->rawPath, QStringLiteral("/A%20b"));
    EXPECT_EQ(parts->path, QStringLiteral("/A b"));
    EXPECT_TRUE(parts->hasQuery);
    EXPECT_TRUE(parts->hasFragment);

    const auto plain = UriComponents::split(u"https://host.example/path?#");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->hasUser);
    EXPECT_FALSE(plain->port.has_value());
    EXPECT_TRUE(plain->hasQuery) << "an empty query counts as present";
    EXPECT_TRUE(plain->hasFragment);

    const auto ipv6 = UriComponents::split(u"http://[::1]:80/");
    ASSERT_TRUE(ipv6);
    // The brackets stay part of the host, and the colons inside them don't start a port.
    EXPECT_EQ(ipv6->host, QStringLiteral("[::1]"));
    EXPECT_EQ(ipv6->port, 80);

    const auto onlyUser = UriComponents::split(u"https://me@host/");
    ASSERT_TRUE(onlyUser);
    EXPECT_TRUE(onlyUser->hasUser);
    EXPECT_FALSE(onlyUser->hasPassword);

    const auto file = UriComponents::split(u"file:///home/a%2Fb");
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->hasAuthority);
    EXPECT_EQ(file->host, QString());
    // The escape %2F becomes a slash, so path can no longer tell it from a separator; rawPath
    // keeps the difference.
    EXPECT_EQ(file->path, QStringLiteral("/home/a/b"));

    // In order: no scheme, an empty scheme, a scheme starting with a digit, a port that is no
    // number, a broken escape and an unclosed bracket.
    for (const char16_t* refused :
         {u"no-scheme", u"://x", u"1http://x", u"http://h:port/", u"http://h/%zz", u"http://[::1/"}) {
        EXPECT_FALSE(UriComponents::split(refused)) << QString::fromUtf16(refused).toStdString();
    }
}

// Both letter cases count as hex digits: 0x4A is J and 0x4B is K. The refused texts use a CJK
// character, a fullwidth A, superscript digits, Arabic-Indic digits in the host, and G, the first
// letter past F.
TEST(UriComponents, OnlyAsciiHexDigitsMakeAnEscape) {
    const auto lower = UriComponents::split(u"http://h/%4a%4B");
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->path, QStringLiteral("/JK"));
    // Characters beyond ASCII are no digits, whatever the C library's tables would answer for them.
    for (const char16_t* refused : {u"http://h/%\u374C\u374C", u"http://h/%\uFF21\uFF21",
                                    u"http://h/%\u00B2\u00B3", u"http://%\u0661\u0662/", u"http://h/%4G"}) {
        EXPECT_FALSE(UriComponents::split(refused)) << QString::fromUtf16(refused).toStdString();
    }
}
