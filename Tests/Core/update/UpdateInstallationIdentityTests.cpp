/*
 * Checks how an installation gets its lasting identifier from a small JSON file. The first call to
 * identifier creates the file when there is none, and later calls on the same object answer from
 * memory. Whatever already stands at the path is read or reported as an error, but not replaced,
 * because a replacement would silently give the installation a new identity. The fixture supplies
 * a path whose folders are still missing, plus a snapshot to prove that a file was left alone.
 */
#include "update/UpdateInstallationIdentity.h"

#include "QtPrinters.h"
#include "TempDir.h"
#include "foundation/AtomicFile.h"
#include "foundation/Json.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace corvelle {
namespace {

using test::TempDir;

// The identity in a folder that does not exist yet.
class UpdateIdentityTest : public testing::Test {
protected:
    // Two levels are missing, so creating the file also has to create nested folders.
    QString folder() const { return temp.file(QStringLiteral("Corvelle/deeper")); }
    QString file() const { return folder() + QStringLiteral("/update-installation.json"); }
    // Puts prepared content in the file's place and replaces that of the previous case. The folder
    // must exist first, since nothing else has created it at this point.
    void write(const QByteArray& bytes) const {
        AtomicFile::createDirectories(folder(), 0700);
        test::writeFile(file(), bytes);
    }
    // The file's bytes and modification time, to see that nothing touched it.
    std::pair<QByteArray, qint64> snapshot() const {
        // The modification time is counted in nanoseconds, so a rewrite with identical bytes would
        // normally show too. Current times are near 1.8e18, well within 64 bits.
        struct stat status {};
        ::stat(QFile::encodeName(file()).constData(), &status);
        return {test::readAll(file()), status.st_mtim.tv_sec * 1'000'000'000 + status.st_mtim.tv_nsec};
    }

    TempDir temp;
};

TEST_F(UpdateIdentityTest, TheFirstCallCreatesAPrivateFileAndEveryCallGivesTheSameLowerCaseIdentifier) {
    UpdateInstallationIdentity identity(file());
    const QString identifier = identity.identifier();
    // The pattern is that of a random UUID: the third group starts with the version digit 4, the
    // fourth with 8, 9, a or b.
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
                    .match(identifier)
                    .hasMatch())
        << identifier.toStdString();
    EXPECT_EQ(test::permissions(folder()), 0700u);
    EXPECT_EQ(test::permissions(file()), 0600u);
    // The case differs by place: the file holds the identifier in capitals, while callers get it
    // in lower case.
    EXPECT_EQ(test::readAll(file()), QByteArray(R"({"installationID":")") + identifier.toUpper().toLatin1() +
                                         QByteArray(R"(","schemaVersion":1})"))
        << "upper case on disk, compact";

    const auto written = snapshot();
    // With the file gone, an object that read it again would have to create a new identifier, so
    // an equal answer proves the cache.
    QFile::remove(file());
    EXPECT_EQ(identity.identifier(), identifier) << "cached: the file is not read again";
    // The saved bytes go back so that the next object, which has an empty cache, has something to
    // read.
    AtomicFile::write(file(), written.first, 0600);
    EXPECT_EQ(UpdateInstallationIdentity(file()).identifier(), identifier) << "a new object reads the file";
}

TEST_F(UpdateIdentityTest, AFileThatIsReadGivesItsIdentifierInLowerCase) {
    struct Case {
        const char* name;
        QByteArray content;
    };
    const QByteArray uuid = "0F8FAD5B-D9CB-469F-A165-70867728950E";
    const QByteArray object = R"({"schemaVersion":1,"installationID":")" + uuid + R"("})";
    // Lowering the whole text also lowers the member names, so the two replacements restore them
    // and leave just the UUID in lower case. The last case is padded with spaces, which JSON
    // allows after the value, to reach the size limit exactly.
    const Case cases[] = {
        {"as written", R"({"installationID":")" + uuid + R"(","schemaVersion":1})"},
        {"keys in the other order", object},
        {"lower case", object.toLower()
                           .replace("schemaversion", "schemaVersion")
                           .replace("installationid", "installationID")},
        {"with other keys", R"({"note":[1,{}],"schemaVersion":1,"installationID":")" + uuid + R"("})"},
        {"exactly 1024 bytes", object + QByteArray(1024 - object.size(), ' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.content);
        // Needs a new object for each case, because one that had already answered would repeat its
        // cached identifier.
        EXPECT_EQ(UpdateInstallationIdentity(file()).identifier(),
                  QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
        EXPECT_EQ(test::readAll(file()), c.content) << "never rewritten";
    }
}

TEST_F(UpdateIdentityTest, AnUnusableFileFailsOnEveryCallAndIsNeverReplaced) {
    const QByteArray object =
        R"({"schemaVersion":1,"installationID":"0F8FAD5B-D9CB-469F-A165-70867728950E"})";
    // Tells the two kinds of error apart: corrupt is for a file that is too large or has another
    // schema number, decoding for content that cannot be read as the expected object.
    enum class Failure { corrupt, decoding };
    struct Case {
        const char* name;
        QByteArray content;
        Failure failure;
    };
    // The 1025 bytes would decode well, so size alone makes that case fail. Braces need a check of
    // their own, as QUuid would accept them. An empty file is an error too and does not count as a
    // missing one, which would lead to a new identifier.
    const Case cases[] = {
        {"1025 bytes", object + QByteArray(1025 - object.size(), ' '), Failure::corrupt},
        {"schema 2", R"({"schemaVersion":2,"installationID":"0F8FAD5B-D9CB-469F-A165-70867728950E"})",
         Failure::corrupt},
        {"schema 0", R"({"schemaVersion":0,"installationID":"0F8FAD5B-D9CB-469F-A165-70867728950E"})",
         Failure::corrupt},
        {"no installationID", R"({"schemaVersion":1})", Failure::decoding},
        {"no schemaVersion", R"({"installationID":"0F8FAD5B-D9CB-469F-A165-70867728950E"})",
         Failure::decoding},
        {"schemaVersion as text",
         R"({"schemaVersion":"1","installationID":"0F8FAD5B-D9CB-469F-A165-70867728950E"})",
         Failure::decoding},
        {"braces around the UUID",
         R"({"schemaVersion":1,"installationID":"{0F8FAD5B-D9CB-469F-A165-70867728950E}"})",
         Failure::decoding},
        {"not JSON", "installation", Failure::decoding},
        {"empty", "", Failure::decoding},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.content);
        const auto before = snapshot();
        UpdateInstallationIdentity identity(file());
        // The second call uses the same object, to show that a failure is neither remembered as an
        // answer nor followed by a new file.
        for (int call = 0; call < 2; ++call) {
            if (c.failure == Failure::corrupt) {
                EXPECT_THROW(identity.identifier(), CorruptIdentityFileError);
            } else {
                EXPECT_THROW(identity.identifier(), DecodingError);
            }
        }
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(UpdateIdentityTest, AnUnreadableFileIsNeverReplaced) {
    // A folder in the file's place: it exists, and reading it fails.
    ASSERT_TRUE(QDir().mkpath(file()));
    UpdateInstallationIdentity identity(file());
    EXPECT_THROW(identity.identifier(), FileError);
    EXPECT_THROW(identity.identifier(), FileError);
    EXPECT_TRUE(QFileInfo(file()).isDir());
}

TEST_F(UpdateIdentityTest, ANamedPipeInTheFilesPlaceFailsAtOnceAndStays) {
    // Opened as a plain file, the pipe would wait for a writer for ever.
    AtomicFile::createDirectories(folder(), 0700);
    ASSERT_EQ(::mkfifo(QFile::encodeName(file()).constData(), 0600), 0);
    UpdateInstallationIdentity identity(file());
    EXPECT_THROW(identity.identifier(), FileError);
    struct stat status {};
    // lstat looks at the entry itself, so the check below sees what really stands at the path.
    ASSERT_EQ(::lstat(QFile::encodeName(file()).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST_F(UpdateIdentityTest, AFailedCreationIsThrownAndTriedAgainOnTheNextCall) {
    // A file where the folder would go.
    test::writeFile(temp.file(QStringLiteral("Corvelle")), "in the way");
    UpdateInstallationIdentity identity(file());
    EXPECT_THROW(identity.identifier(), FileError);
    QFile::remove(temp.file(QStringLiteral("Corvelle")));
    // The same object succeeds once the obstacle is gone, so a failed creation leaves no lasting
    // state behind. A UUID in text form has 36 characters.
    const QString identifier = identity.identifier();
    EXPECT_EQ(identifier.size(), 36);
    EXPECT_TRUE(QFileInfo::exists(file()));
}

} // namespace
} // namespace corvelle
