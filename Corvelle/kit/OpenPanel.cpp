/*
 * Turns a request into a modal Qt file dialog, and its answer into URLs or none.
 */
#include "kit/OpenPanel.h"

#include <QFileDialog>
#include <QPointer>

namespace corvelle {

namespace {

class FileDialogOpenPanel : public OpenPanel {
public:
    std::optional<QList<QUrl>> run(const OpenPanelRequest& request, QWidget* parent) override {
        // Qt's own dialog, so the title and the confirming button read as asked on every desktop.
        const QPointer<QFileDialog> dialog = new QFileDialog(parent, request.title);
        // The dialog must outlive exec() so that its selection can still be read; it is deleted by
        // hand below.
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setLabelText(QFileDialog::Accept, request.prompt);
        // In this mode the name filters and allowsMultipleSelection have no effect.
        if (request.choosesDirectories) {
            dialog->setFileMode(QFileDialog::Directory);
            dialog->setOption(QFileDialog::ShowDirsOnly);
        } else {
            dialog->setFileMode(request.allowsMultipleSelection ? QFileDialog::ExistingFiles
                                                                : QFileDialog::ExistingFile);
            if (!request.nameFilters.isEmpty()) {
                // Joined by spaces the patterns form one filter: "*.png" and "*.jpg" become "*.png
                // *.jpg", and files of both kinds show together.
                dialog->setNameFilter(request.nameFilters.join(u' '));
            }
        }
        if (request.startingDirectory) {
            dialog->setDirectory(*request.startingDirectory);
        }
        const int answer = dialog->exec();
        // The parent can be destroyed while exec() handles events and take the dialog with it. The
        // QPointer is then null, and there is no selection to read.
        if (!dialog) {
            return std::nullopt;
        }
        const QList<QUrl> urls = dialog->selectedUrls();
        delete dialog.data();
        if (answer != QDialog::Accepted) {
            return std::nullopt;
        }
        return urls;
    }
};

} // namespace

std::shared_ptr<OpenPanel> OpenPanel::fileDialog() {
    return std::make_shared<FileDialogOpenPanel>();
}

} // namespace corvelle
