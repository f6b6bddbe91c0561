#pragma once

#include <QLabel>
#include <QString>

namespace corvelle {

// A short word beside a heading that says a permission is missing (for example "未授权"): the warning ink on
// an orange capsule. It follows the colour scheme.
class PermissionBadge : public QLabel {
public:
    explicit PermissionBadge(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace corvelle
