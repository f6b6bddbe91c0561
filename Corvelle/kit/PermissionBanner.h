#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace corvelle {

class SymbolIcon;

// The banner of something that waits for a permission: a lock beside a title in the warning ink over a body
// line, on an orange tint inside an orange hairline. Its accessible name is the title and its description the
// body; it follows the colour scheme.
class PermissionBanner : public QWidget {
public:
    PermissionBanner(const QString& title, const QString& body, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyColors();

    SymbolIcon* symbol_;
    QLabel* title_;
    QLabel* body_;
};

} // namespace corvelle
