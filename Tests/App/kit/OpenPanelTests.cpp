/*
 * Runs one file-dialog panel three times: choosing two files, cancelling, and choosing a folder.
 * The panel's run blocks on a modal dialog, so each answer is queued on the event loop first and
 * fires from inside that run, where it checks how the request was shown and then closes the
 * dialog.
 */
#include "kit/OpenPanel.h"

#include "DesktopFixture.h"
#include "QtPrinters.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace corvelle {
namespace {

// Answers the file dialog once it is up.
void whenShown(const std::function<void(QFileDialog&)>& answer) {
    // Call this before run(), since the timer can fire only once an event loop is turning. The
    // callback holds its own copy of the answer because the argument is gone by then.
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(*dialog);
    });
}

TEST(FileDialogOpenPanel, ShowsTheRequestAndReturnsTheChoice) {
    test::DesktopFixture desktop;
    const QString folder = desktop.systemApplications();
    const QString first = test::DesktopFixture::addEntry(folder, "first.desktop", "Name=First\nExec=true");
    const QString second = test::DesktopFixture::addEntry(folder, "second.desktop", "Name=Second\nExec=true");
    const std::shared_ptr<OpenPanel> panel = OpenPanel::fileDialog();

    OpenPanelRequest files{"Pick", "Take", false, true, {"*.desktop"}, folder};
    whenShown([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Pick");
        EXPECT_EQ(dialog.labelText(QFileDialog::Accept), "Take");
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);
        EXPECT_EQ(dialog.nameFilters(), QStringList{"*.desktop"});
        EXPECT_EQ(dialog.directory().absolutePath(), folder);
        // Several names go in as one string, each quoted and separated by spaces.
        dialog.selectFile("\"first.desktop\" \"second.desktop\"");
        // QFileDialog makes accept() protected while QDialog has it public; the call is virtual,
        // so the file dialog's own version still runs.
        static_cast<QDialog&>(dialog).accept();
    });
    const std::optional<QList<QUrl>> chosen = panel->run(files, nullptr);
    ASSERT_TRUE(chosen);
    // Compared as sets because the order of the chosen files does not matter.
    EXPECT_EQ(QSet<QUrl>(chosen->begin(), chosen->end()),
              (QSet<QUrl>{QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)}));

    whenShown([](QFileDialog& dialog) { dialog.reject(); });
    // Cancelling gives no value at all, which differs from an empty list.
    EXPECT_EQ(panel->run(files, nullptr), std::nullopt);

    OpenPanelRequest folders{"Folder", "Use", true, false, {}, std::nullopt};
    whenShown([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
        EXPECT_TRUE(dialog.testOption(QFileDialog::ShowDirsOnly));
        // This request names no starting folder, so the answer moves the dialog itself.
        dialog.setDirectory(desktop.dataDir());
        dialog.selectFile(folder);
        static_cast<QDialog&>(dialog).accept();
    });
    EXPECT_EQ(panel->run(folders, nullptr), QList<QUrl>{QUrl::fromLocalFile(folder)});
}

} // namespace
} // namespace corvelle
