#pragma once

#include <QWidget>

namespace corvelle {

// The short notice that the program works without any authorization: only the hyper key needs it.
class PermissionFreeUsageNotice : public QWidget {
    Q_OBJECT

public:
    explicit PermissionFreeUsageNotice(QWidget* parent = nullptr);
};

} // namespace corvelle
