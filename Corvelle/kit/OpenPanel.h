#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

class QWidget;

namespace corvelle {

// What an open panel is asked to show and accept.
struct OpenPanelRequest {
    QString title;
    // The confirming button's text.
    QString prompt;
    // Folders only when on, else files only.
    bool choosesDirectories = false;
    bool allowsMultipleSelection = false;
    // File name patterns such as "*.desktop"; empty accepts every file.
    QStringList nameFilters;
    // None leaves the panel's own choice.
    std::optional<QString> startingDirectory;

    bool operator==(const OpenPanelRequest&) const = default;
};

// A modal panel in which the user picks existing files or folders.
class OpenPanel {
public:
    virtual ~OpenPanel() = default;

    // Runs the panel modally over `parent`; the chosen URLs when the user confirms, none on any other answer.
    // Events keep running meanwhile, so the caller checks that it still exists afterwards.
    virtual std::optional<QList<QUrl>> run(const OpenPanelRequest& request, QWidget* parent) = 0;

    // The desktop's file dialog.
    static std::shared_ptr<OpenPanel> fileDialog();
};

} // namespace corvelle
