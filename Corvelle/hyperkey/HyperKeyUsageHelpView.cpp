#include "hyperkey/HyperKeyUsageHelpView.h"

#include "hyperkey/HyperKeySource.h"
#include "kit/SettingsDisclosure.h"
#include "kit/SettingsText.h"
#include "kit/UiEnvironment.h"
#include "store/Store.h"

#include <QVBoxLayout>

namespace corvelle {

namespace {

QWidget* helpItem(const QString& title, const QString& detail, QWidget* parent) {
    auto* item = new QWidget(parent);
    auto* layout = new QVBoxLayout(item);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    QLabel* titleLabel = settingsLabel(title, 12, QFont::Medium, true, item);
    titleLabel->setObjectName(QStringLiteral("title"));
    layout->addWidget(titleLabel);
    QLabel* detailLabel = settingsLabel(detail, 12, QFont::Normal, true, item);
    detailLabel->setObjectName(QStringLiteral("detail"));
    layout->addWidget(detailLabel);
    return item;
}

} // namespace

HyperKeyUsageHelpView::HyperKeyUsageHelpView(Store& store, QWidget* parent) : QWidget(parent), store_(store) {
    auto* content = new QWidget;
    auto* items = new QVBoxLayout(content);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(12);
    items_ = {
        helpItem(QStringLiteral("已使用其他改键工具"),
                 QStringLiteral("如果已用 Karabiner、Raycast、BetterTouchTool "
                                "或系统设置修改这个键，请先关闭重复设置，避免多个工具同时接管。"),
                 content),
        helpItem(QStringLiteral("在密码输入或锁屏时"),
                 QStringLiteral(
                     "超级键会暂时停用，恢复原按键功能；返回后会重新检查。退出 Corvelle 也会恢复原按键。"),
                 content),
        helpItem(QStringLiteral("在远程桌面、虚拟机或游戏中"),
                 QStringLiteral("部分软件会自行接管输入，超级键可能无法在其中生效。"), content),
        helpItem(QStringLiteral("还需要使用 F18"),
                 QStringLiteral("Caps Lock 超级键会占用 F18。若你已为 F18 设置操作，可改用") +
                     HyperKeySource::rightCommand().displayLabel() +
                     QStringLiteral(" 等其他按键作为超级键。"),
                 content)};
    f18Item_ = items_.last();
    for (QWidget* item : items_) {
        items->addWidget(item);
    }
    disclosure_ = new SettingsDisclosure(QStringLiteral("超级键使用遇到问题？"),
                                         QStringLiteral("其他改键工具、密码输入与特殊场景"), std::nullopt,
                                         true, std::nullopt, content, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(disclosure_);
    connect(&store_, &Store::changed, this, &HyperKeyUsageHelpView::refresh);
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, &HyperKeyUsageHelpView::refresh);
    refresh();
}

QStringList HyperKeyUsageHelpView::shownTitles() const {
    QStringList titles;
    for (QWidget* item : items_) {
        if (!item->isHidden()) {
            titles.append(item->findChild<QLabel*>(QStringLiteral("title"))->text());
        }
    }
    return titles;
}

void HyperKeyUsageHelpView::refresh() {
    disclosure_->setCanToggle(!store_.shortcutRecordingMode().isRecording());
    f18Item_->setVisible(store_.config().hyperKey.source.isCapsLock());
    const UiColors colors = UiEnvironment::shared().colors();
    for (QWidget* item : items_) {
        setTextColor(item->findChild<QLabel*>(QStringLiteral("title")), colors.primaryText);
        setTextColor(item->findChild<QLabel*>(QStringLiteral("detail")), colors.secondaryText);
    }
}

} // namespace corvelle
