/*
 * Shows the privacy text as one rich-text document under a fixed header and works out the contact
 * link from the bundle information. The constructor settles the values the wording depends on,
 * namely the contact address and link, the collector's host and the update host, and builds the
 * widgets without text. fill() then writes the whole document, paragraph by paragraph through
 * addParagraph(), whenever colours are applied. Since colours are part of the character formats, a
 * change of scheme means a complete rewrite, not a repaint.
 */
#include "analytics/PrivacyPolicyView.h"

#include "kit/Hairline.h"
#include "kit/SettingsActionButton.h"
#include "kit/SettingsKit.h"
#include "kit/SettingsText.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace corvelle {

namespace {

using Tone = SettingsActionButtonStyle::Tone;
using Size = SettingsActionButtonStyle::Size;

constexpr int inset = 24;
constexpr qreal blockSpacing = 22;
constexpr qreal lineSpacing = 8;
// Added between the lines of a paragraph on top of the font's own height, as LineDistanceHeight
// takes it.
constexpr qreal extraLineHeight = 4;

// Where the text names a host this build does not have.
const QString unnamedCollector = QStringLiteral("统计服务（此版本未配置）");
const QString unnamedWebDomain = QStringLiteral("更新源（此版本未配置）");

QTextCharFormat characters(qreal points, QFont::Weight weight, const QColor& color) {
    QTextCharFormat format;
    format.setFont(kit::systemFont(points, weight));
    format.setForeground(color);
    return format;
}

// One paragraph of the text, `spacing` below the one before it (none for the first).
void addParagraph(QTextCursor& cursor, qreal spacing, const QString& text, const QTextCharFormat& format) {
    QTextBlockFormat block;
    block.setLineHeight(extraLineHeight, QTextBlockFormat::LineDistanceHeight);
    // An empty document already holds one block, which the first paragraph takes over; inserting
    // another would leave a blank line above the first title.
    if (cursor.document()->isEmpty()) {
        cursor.setBlockFormat(block);
        cursor.setBlockCharFormat(format);
    } else {
        block.setTopMargin(spacing);
        cursor.insertBlock(block, format);
    }
    // Inserted as text: markup in it stays as typed.
    cursor.insertText(text, format);
}

} // namespace

std::optional<QString> CorvellePrivacy::supportAddress(const BundleInfo& bundle) {
    const QString address = bundle.string(BundleInfo::supportEmailKey()).value_or(QString()).trimmed();
    // Trimming comes first, so an entry of nothing but spaces counts as no address.
    if (address.isEmpty()) {
        return std::nullopt;
    }
    return address;
}

std::optional<QUrl> CorvellePrivacy::contactURL(const BundleInfo& bundle) {
    const std::optional<QString> address = supportAddress(bundle);
    if (!address) {
        return std::nullopt;
    }
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // Taken as it is: a character that would end the address is percent-encoded, never read as a query.
    url.setPath(*address, QUrl::DecodedMode);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Corvelle 隐私咨询"));
    // StrictMode does not mend what it is given, so the space and the Chinese characters of the
    // subject are percent-encoded beforehand.
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    if (!url.isValid()) {
        return std::nullopt;
    }
    return url;
}

PrivacyPolicyView::PrivacyPolicyView(const BundleInfo& bundle, const std::optional<QString>& collectorHost,
                                     QWidget* parent)
    : Sheet(QStringLiteral("隐私政策与数据说明"), sheetSize, parent),
      supportAddress_(CorvellePrivacy::supportAddress(bundle)),
      contactURL_(CorvellePrivacy::contactURL(bundle)),
      collectorHost_(collectorHost.value_or(unnamedCollector)) {
    const QString feed = bundle.string(BundleInfo::updateFeedURLKey()).value_or(QString());
    // A missing or malformed feed URL yields an empty host, and the text then says that no update
    // source is configured.
    const QString feedHost = QUrl(feed, QUrl::StrictMode).host();
    webDomain_ = feedHost.isEmpty() ? unnamedWebDomain : feedHost;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(inset, inset, inset, inset);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(5);
    title_ = settingsLabel(QStringLiteral("隐私政策与数据说明"), 20, QFont::DemiBold, false, this);
    heading->addWidget(title_);
    updated_ = settingsLabel(QStringLiteral("Corvelle · 更新于 ") + QStringLiteral("2026 年 11 月 9 日"), 12,
                             QFont::Normal, false, this);
    heading->addWidget(updated_);
    header->addLayout(heading);
    header->addStretch(1);
    done_ = new SettingsActionButton(QStringLiteral("完成"), {Tone::primary, Size::regular}, this);
    // reject() is what confirm() calls as well, so both ways of closing give the same result code.
    connect(done_, &QAbstractButton::clicked, this, &QDialog::reject);
    header->addWidget(done_, 0, Qt::AlignVCenter);
    layout->addLayout(header);
    layout->addWidget(new Hairline(this));

    text_ = new QTextBrowser(this);
    text_->setFrameShape(QFrame::NoFrame);
    // With the bar always present the text's width, and so its line breaks, do not depend on how
    // long the text is.
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The browser would otherwise try to load a clicked link as its own document; anchorClicked is
    // still emitted and hands the link to the desktop.
    text_->setOpenLinks(false);
    text_->viewport()->setAutoFillBackground(false);
    text_->setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; }"));
    text_->document()->setDocumentMargin(inset);
    connect(text_, &QTextBrowser::anchorClicked, this,
            [](const QUrl& url) { QDesktopServices::openUrl(url); });
    layout->addWidget(text_, 1);

    // Last, because applyColors() uses title_, updated_ and text_, which must all be set before
    // colours arrive.
    followColorScheme();
}

void PrivacyPolicyView::applyColors(const UiColors& colors) {
    setTextColor(title_, colors.primaryText);
    setTextColor(updated_, colors.secondaryText);
    fill(colors);
}

void PrivacyPolicyView::fill(const UiColors& colors) {
    struct Section {
        QString title;
        QString text;
    };
    // Built on each call because two entries, the fifth and the seventh, take in host names held
    // by the object. The wording is tied to other places: the 90 days stand in four sections here
    // and again in the settings row and the consent dialog, and the quoted “同意并开启” is the label of
    // the dialog's button. A change to one has to reach the others.
    const Section sections[] = {
        {QStringLiteral("由你决定是否分享使用统计"),
         QStringLiteral(
             "操作次数与设置偏好的分享默认关闭，只有你点击“同意并开启”后才会启用。拒绝或撤回同意不影响轮盘、"
             "超级键及其他功能。统计服务未就绪时只保存你的选择，不生成使用统计安装标识或记录使用数据；服务就"
             "绪后会按你的同意自动开始。更新请求的活跃安装去重使用下文说明的独立标识。")},
        {QStringLiteral("使用统计包含什么"),
         QStringLiteral("首次统计和首次使用的时间，按日汇总的应用、文件夹、网页打开次数及隐藏次数，以及汇总更"
                        "新时间。还包括轮盘样式、颜色、材质和不透明度、快捷键类型、取消方式、呼出等待、中心区"
                        "域、前台隐藏、入口分类数量及登录启动状态等设置偏好。自定义按键内容不在统计中。")},
        {QStringLiteral("用于关联统计的信息"),
         QStringLiteral("应用版本和构建号、系统主次版本、运行架构、显示器数量分组，以及随机安装标识和统计事件"
                        "标识。随机标识可关联同一次安装的记录，不能据此读取硬件编号；这些数据并非完全匿名。数"
                        "据仅用于了解使用情况和改善产品，不用于广告、跨应用追踪或出售。")},
        {QStringLiteral("不会作为使用统计上传的内容"),
         QStringLiteral("输入文字、入口名称、已安装应用清单、文件或文件夹路径、私人网址、照片库内容及硬件编号"
                        "。按键替换和轮盘事件在本机处理，不保存输入历史。")},
        {QStringLiteral("接收方、安全和保存期限"),
         QStringLiteral("使用统计通过 HTTPS 发送至 ") + collectorHost_ +
             QStringLiteral("，由 Corvelle "
                            "开发者使用中国大陆的阿里云基础设施处理，不接入第三方广告统计平台。云服务作为基础"
                            "设施提供方受其安全与数据保护约定约束。业务统计保留 90 天，本机统计队列约保留 7 "
                            "天；网络连接必然向服务提供 IP 等连接信息，业务统计不把 IP "
                            "或完整请求头作为行为统计字段保存。")},
        {QStringLiteral("关闭与本机清理"),
         QStringLiteral("在偏好设置中关闭“分享使用统计”，会立即停止新的采集、取消待发送任务，并清除本机统计安"
                        "装标识和待上传记录。已到达服务器的请求无法撤回，关闭开关或清理本机统计不会删除服务端"
                        "记录；已上传的使用统计按 90 天保存期限处理。")},
        {QStringLiteral("更新请求与活跃安装数"),
         QStringLiteral(
             "配置更新源后，软件在启动时及运行期间每天查询版本，并在自动、手动和静默查询中携带保存在本机的随"
             "机安装标识，用于统计去重活跃安装数。重启和升级会保留标识；它可关联同一安装的多次请求，并非完全"
             "匿名。关闭或清除“分享使用统计”不停止更新查询或清除此标识。“自动提示更新”仅控制新版提醒；下载和"
             "安装均需你确认。更新请求不附带操作次数、设置偏好或硬件编号，网络连接会向 ") +
             webDomain_ +
             QStringLiteral(" 及其 CDN 提供 IP、应用版本等信息，相关统计日志保留 90 "
                            "天。后台运行也计入，多台设备分别计数；该标识不与使用统计标识关联，不用于广告或跨"
                            "应用追踪。")},
        {QStringLiteral("反馈由你主动提交"),
         QStringLiteral("你主动打开反馈页面时会检查服务是否可用；只有确认提交后才发送填写内容、所选截图和列出"
                        "的可选诊断信息。反馈草稿保存在本机，服务端反馈与回复目前持续保留用于处理和查阅，不受"
                        "使用统计的 90 天期限控制。")},
    };

    // Recoloured, the text keeps its place.
    const int scrolled = text_->verticalScrollBar()->value();
    QTextDocument* document = text_->document();
    document->clear();
    // Made after clear(), at the start of the empty document; each insertion moves it along, so
    // the calls below append in order.
    QTextCursor cursor(document);
    const QTextCharFormat title = characters(14, QFont::DemiBold, colors.primaryText);
    const QTextCharFormat secondary = characters(13, QFont::Normal, colors.secondaryText);
    for (const Section& section : sections) {
        // A title stands 22 below the section before it and its text 8 below the title, so each
        // pair reads as one group.
        addParagraph(cursor, blockSpacing, section.title, title);
        addParagraph(cursor, lineSpacing, section.text, secondary);
    }

    addParagraph(cursor, blockSpacing, QStringLiteral("隐私咨询"), title);
    const QTextCharFormat primary = characters(13, QFont::Normal, colors.primaryText);
    // Both are needed, as an address can exist while the URL made from it was invalid; that case
    // gets no link either.
    if (!supportAddress_ || !contactURL_) {
        // No address to write to: the text says so rather than pointing at a link that is not there.
        addParagraph(cursor, lineSpacing,
                     QStringLiteral("数据处理方：Corvelle 开发者。此版本未提供隐私咨询邮箱。"), primary);
    } else {
        addParagraph(
            cursor, lineSpacing,
            QStringLiteral(
                "数据处理方：Corvelle 开发者。如有隐私问题或数据权利相关请求，可以通过以下邮箱联系。"),
            primary);
        QTextCharFormat link = characters(13, QFont::Normal, colors.accent);
        link.setAnchor(true);
        // Encoded in full, so the address and the subject reach anchorClicked as contactURL()
        // built them.
        link.setAnchorHref(contactURL_->toString(QUrl::FullyEncoded));
        addParagraph(cursor, lineSpacing, *supportAddress_, link);
    }
    // The text's own cursor was carried along to the end by the insertions.
    text_->moveCursor(QTextCursor::Start);
    // moveCursor() may have scrolled to the top, so the old position is put back after it. In the
    // first fill that position is 0, and setValue() limits it to the new range.
    text_->verticalScrollBar()->setValue(scrolled);
}

} // namespace corvelle
