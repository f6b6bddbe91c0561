/*
 * Opens a one-button notice over the given widget; the button does nothing itself, and the notice
 * is deleted when it closes.
 */
#include "guides/PermissionExplanation.h"

#include "kit/NoticeSheet.h"

namespace corvelle {

void showPermissionExplanation(QWidget* over) {
    auto* notice = new NoticeSheet(
        QStringLiteral("系统授权"),
        QStringLiteral("这个桌面没有单独的辅助功能授权。Corvelle 可以直接读取按键，无需在系统设置中开启。"),
        {{QStringLiteral("好"), [] {}}}, over);
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->open();
}

} // namespace corvelle
