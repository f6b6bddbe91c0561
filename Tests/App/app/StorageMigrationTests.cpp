/*
 * Checks the clean-up of a retired state file: it goes, its neighbours stay, its absence counts as
 * success, and a failure of another kind is thrown.
 */
#include "TempDir.h"
#include "app/StorageMigration.h"
#include "foundation/AtomicFile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace corvelle {
namespace {

TEST(StorageMigration, TheRetiredFileGoesAndNothingElse) {
    test::TempDir dir;
    const QString retired = dir.file(StorageMigration::retiredObservationFileName());
    AtomicFile::write(retired, "{}");
    AtomicFile::write(dir.file(QStringLiteral("settings.json")), "{}");

    StorageMigration::removeRetiredServiceState(dir.path());
    EXPECT_FALSE(QFile::exists(retired));
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("settings.json"))));
}

TEST(StorageMigration, AMissingFileOrFolderIsSuccess) {
    test::TempDir dir;
    EXPECT_NO_THROW(StorageMigration::removeRetiredServiceState(dir.path()));
    EXPECT_NO_THROW(StorageMigration::removeRetiredServiceState(dir.file(QStringLiteral("no/such/folder"))));
}

TEST(StorageMigration, OtherFailuresAreThrown) {
    test::TempDir dir;
    // A directory under the retired name exists but cannot be removed as a file. That gives a
    // failure other than absence without changing permissions.
    ASSERT_TRUE(QDir(dir.path()).mkdir(StorageMigration::retiredObservationFileName()));
    EXPECT_THROW(StorageMigration::removeRetiredServiceState(dir.path()), FileError);
}

} // namespace
} // namespace corvelle
