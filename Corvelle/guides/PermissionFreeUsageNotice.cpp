/*
 * Stacks a one-line title over a wrapping paragraph, both in the secondary text colour. The column
 * has no margins of its own, so the surrounding layout decides the space around the notice.
 */
#include "guides/PermissionFreeUsageNotice.h"

#include "kit/SettingsText.h"
#include "kit/UiEnvironment.h"

#include <QVBoxLayout>

namespace corvelle {

PermissionFreeUsageNotice::PermissionFreeUsageNotice(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    const UiColors colors = UiEnvironment::shared().colors();
    QLabel* title =
        settingsLabel(QStringLiteral("不授权，也能使用 Corvelle"), 13, QFont::Medium, false, this);
    setTextColor(title, colors.secondaryText);
    column->addWidget(title);
    // Wrapping is on here, unlike the title, so the paragraph grows downwards in a narrow column.
    QLabel* text = settingsLabel(
        QStringLiteral("可自定义快捷键呼出轮盘，也可为应用设置打开／隐藏快捷键。使用超级键才需要系统授权。"),
        12, QFont::Normal, true, this);
    setTextColor(text, colors.secondaryText);
    column->addWidget(text);
}

} // namespace corvelle
