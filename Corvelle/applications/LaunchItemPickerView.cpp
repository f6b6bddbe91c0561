/*
 * Builds the sheet around a single draft: each page writes its choice into draft_ and calls
 * refresh(), which brings the widgets back in line with it. Saving asks the draft for a finished
 * item and passes that to the callback, so a draft that yields none cannot leave the sheet. The
 * application suggestions load separately between start() and stop(), and their loading signal
 * also ends in refresh(). That method touches widgets of all three pages, so it must not run
 * before the constructor has made them.
 */
#include "applications/LaunchItemPickerView.h"

#include "applications/ApplicationDisplayName.h"
#include "applications/ApplicationPickerList.h"
#include "applications/ApplicationPickerModel.h"
#include "kit/ActivityIndicator.h"
#include "kit/FittedText.h"
#include "kit/PlainToolTip.h"
#include "kit/SettingsActionButton.h"
#include "kit/SettingsKit.h"
#include "kit/SettingsSegmentedControl.h"
#include "kit/SymbolIcon.h"
#include "kit/UiEnvironment.h"
#include "store/Store.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace corvelle {

namespace {

using Kind = LaunchItem::Kind;
using Tone = SettingsActionButtonStyle::Tone;
using Size = SettingsActionButtonStyle::Size;

constexpr QSize sheetSize(560, 480);
constexpr int padding = 24;
constexpr int spacing = 16;

QLabel* plainLabel(const QString& text, qreal points, QFont::Weight weight, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // QLabel guesses the format by default and would render text that looks like markup as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(kit::systemFont(points, weight));
    return label;
}

// The name the file manager shows for a folder.
QString folderDisplayName(const QString& path) {
    // fileName() is empty for a path that ends in a slash, such as "/", and the whole path then
    // serves as the name.
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

// Labels draw their text with WindowText and buttons with ButtonText; setting both roles lets one
// helper serve the address hint and the remove button.
void setForeground(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

} // namespace

// draft_ is built from the member item_, because the parameter has already been moved from. This
// relies on the header declaring item_ before draft_, since members are initialized in the order
// of declaration.
LaunchItemPickerView::LaunchItemPickerView(Store& store, Direction direction, std::optional<LaunchItem> item,
                                           OnSave onSave, OnRemove onRemove,
                                           std::shared_ptr<OpenPanel> openPanel, QWidget* parent)
    : Sheet(QStringLiteral("设置") + direction.title() + QStringLiteral("方入口"), sheetSize, parent),
      store_(store), item_(std::move(item)), onSave_(std::move(onSave)), onRemove_(std::move(onRemove)),
      openPanel_(std::move(openPanel)), draft_(item_),
      applications_(new ApplicationPickerModel(store.sharedWorkspace(), store.preferredLanguages(), this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(spacing);

    auto* header = new QHBoxLayout;
    title_ = new FittedText(windowTitle(), this);
    title_->setTextFont(kit::systemFont(20, QFont::DemiBold));
    title_->setAccessibleRole(QAccessible::Heading);
    header->addWidget(title_, 1);
    progress_ = new ActivityIndicator(this);
    progress_->setAccessibleName(QStringLiteral("正在查找本机应用"));
    header->addWidget(progress_, 0, Qt::AlignVCenter);
    layout->addLayout(header);

    // The control keeps no choice of its own to synchronize: it reads the kind from the draft
    // through the first function and reports a change through setKind().
    kindSwitch_ = new SettingsSegmentedControl(
        QStringLiteral("入口类型"),
        Binding<Kind>{[this] { return draft_.kind; }, [this](const Kind& kind) { setKind(kind); }},
        QList<SettingsSegmentedControl::Option<Kind>>{{Kind::application, QStringLiteral("应用")},
                                                      {Kind::folder, QStringLiteral("文件夹")},
                                                      {Kind::website, QStringLiteral("网页")}},
        this);
    layout->addWidget(kindSwitch_);

    // refresh() uses the numeric value of the kind as the page index, so the order in which pages
    // are added must follow the values of LaunchItem::Kind. A new kind needs its page in the
    // matching place.
    pages_ = new QStackedWidget(this);
    pages_->addWidget(makeApplicationPage(store));
    pages_->addWidget(makeFolderPage());
    pages_->addWidget(makeWebsitePage());
    layout->addWidget(pages_, 1);

    divider_ = new QFrame(this);
    divider_->setFixedHeight(1);
    // The line is nothing but the filled background of a frame one pixel high; applyColors() gives
    // it its color through the Window role.
    divider_->setAutoFillBackground(true);
    layout->addWidget(divider_);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(10);
    // Only an entry that exists can be removed. For a new one remove_ stays null, which
    // applyColors() has to allow for.
    if (item_) {
        remove_ = new QPushButton(QStringLiteral("移除此入口"), this);
        remove_->setFlat(true);
        // Push buttons in a dialog are automatic defaults, so Return could otherwise press this
        // one and remove the entry.
        remove_->setAutoDefault(false);
        remove_->setFont(kit::systemFont(12, QFont::Normal));
        remove_->setCursor(Qt::PointingHandCursor);
        footer->addWidget(remove_);
        connect(remove_, &QPushButton::clicked, this, &LaunchItemPickerView::remove);
    }
    footer->addStretch(1);
    cancel_ = new SettingsActionButton(QStringLiteral("取消"), {Tone::quiet, Size::regular}, this);
    footer->addWidget(cancel_);
    save_ = new SettingsActionButton(QStringLiteral("保存"), {Tone::primary, Size::regular}, this);
    footer->addWidget(save_);
    layout->addLayout(footer);

    connect(cancel_, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(save_, &QAbstractButton::clicked, this, &LaunchItemPickerView::save);
    connect(applications_, &ApplicationPickerModel::loadingChanged, this, &LaunchItemPickerView::refresh);
    // These two calls stay last: applyColors() and refresh() use the widgets made above without
    // null checks, except for remove_.
    followColorScheme();
    refresh();
}

LaunchItemPickerView::~LaunchItemPickerView() {
    // Covers a sheet that is destroyed while its suggestions are still loading.
    applications_->cancelLoad();
}

QWidget* LaunchItemPickerView::makeApplicationPage(Store& store) {
    // Each page is created without a parent; the stacked widget becomes its owner when the
    // constructor adds it.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    list_ = new ApplicationPickerList(
        store, *applications_, {}, false, {},
        [this](const LaunchItem& clicked) {
            // The draft holds one application, so a click replaces the earlier choice, and
            // refresh() hands the new one back to the list as the selected target.
            draft_.application = clicked;
            refresh();
        },
        page);
    layout->addWidget(list_, 1);
    auto* browse =
        new SettingsActionButton(QStringLiteral("浏览其他应用…"), {Tone::secondary, Size::compact}, page);
    layout->addWidget(browse, 0, Qt::AlignLeft);
    connect(browse, &QAbstractButton::clicked, this, &LaunchItemPickerView::browseApplication);
    return page;
}

QWidget* LaunchItemPickerView::makeFolderPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addStretch(1);
    folderSymbol_ = new SymbolIcon(QStringLiteral("folder"), 40, page);
    folderSymbol_->setAccessibleName(QString());
    layout->addWidget(folderSymbol_, 0, Qt::AlignHCenter);
    folderName_ = new FittedText({}, page);
    folderName_->setTextFont(kit::systemFont(17, QFont::Medium));
    folderName_->setMaximumLines(2);
    folderName_->setTextAlignment(Qt::AlignHCenter);
    layout->addWidget(folderName_);
    folderTarget_ = new FittedText({}, page);
    folderTarget_->setTextFont(kit::systemFont(11, QFont::Normal));
    folderTarget_->setMaximumLines(2);
    // Eliding in the middle keeps both ends of a long path readable, and the last folder usually
    // tells most.
    folderTarget_->setElideMode(Qt::ElideMiddle);
    folderTarget_->setTextAlignment(Qt::AlignHCenter);
    layout->addWidget(folderTarget_);
    layout->addSpacing(4);
    folderButton_ = new SettingsActionButton(QString(), {Tone::secondary, Size::regular}, page);
    layout->addWidget(folderButton_, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    connect(folderButton_, &QAbstractButton::clicked, this, &LaunchItemPickerView::browseFolder);
    return page;
}

QWidget* LaunchItemPickerView::makeWebsitePage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(18);

    auto* addressBlock = new QVBoxLayout;
    addressBlock->setSpacing(7);
    addressBlock->addWidget(plainLabel(QStringLiteral("网址"), 12, QFont::Medium, page));
    address_ = new QLineEdit(draft_.websiteAddress, page);
    address_->setPlaceholderText(QStringLiteral("https://www.example.com"));
    address_->setAccessibleName(QStringLiteral("网页地址"));
    address_->setObjectName(QStringLiteral("entry-website-address"));
    address_->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    addressBlock->addWidget(address_);
    addressHint_ = plainLabel(QString(), 11, QFont::Normal, page);
    addressBlock->addWidget(addressHint_);
    layout->addLayout(addressBlock);

    auto* nameBlock = new QVBoxLayout;
    nameBlock->setSpacing(7);
    nameBlock->addWidget(plainLabel(QStringLiteral("名称"), 12, QFont::Medium, page));
    websiteName_ = new QLineEdit(draft_.websiteName, page);
    websiteName_->setPlaceholderText(QStringLiteral("可选，默认使用网站域名"));
    websiteName_->setAccessibleName(QStringLiteral("网页名称（可选）"));
    websiteName_->setObjectName(QStringLiteral("entry-website-name"));
    nameBlock->addWidget(websiteName_);
    layout->addLayout(nameBlock);
    layout->addStretch(1);

    // Both fields already got their initial text from the draft when they were created. refresh()
    // uses save_, which the constructor makes only after the pages, so no text may be set between
    // these connections and the end of construction.
    connect(address_, &QLineEdit::textChanged, this, [this](const QString& text) {
        draft_.websiteAddress = text;
        refresh();
    });
    connect(websiteName_, &QLineEdit::textChanged, this, [this](const QString& text) {
        draft_.websiteName = text;
        refresh();
    });
    // Return goes straight to save(), past the disabled button; this is how an unusable address
    // gets its error shown.
    connect(address_, &QLineEdit::returnPressed, this, &LaunchItemPickerView::save);
    connect(websiteName_, &QLineEdit::returnPressed, this, &LaunchItemPickerView::save);
    return page;
}

bool LaunchItemPickerView::websiteAddressIsInvalid() const {
    // The draft is told whether a save of the web page has already come to nothing, so its verdict
    // can take that into account.
    return draft_.websiteAddressIsInvalid(attemptedWebsiteSave_);
}

void LaunchItemPickerView::setKind(LaunchItem::Kind kind) {
    // Only the kind changes. The choices of the other pages stay in the draft, so going from a
    // folder to a web page and back shows the same folder again.
    draft_.kind = kind;
    refresh();
}

// Rewrites everything that depends on the draft or the loading state, whichever of them changed.
// The two line edits are left alone because their text flows the other way, into the draft.
void LaunchItemPickerView::refresh() {
    const UiColors colors = UiEnvironment::shared().colors();
    kindSwitch_->refresh();
    pages_->setCurrentIndex(static_cast<int>(draft_.kind));
    // The indicator concerns the suggestions only, so it is hidden on the other pages even while
    // loading goes on.
    progress_->setVisible(draft_.kind == Kind::application && applications_->loading());

    // A browsed application may not be among the suggestions, so the chosen one is first passed to
    // the list as included and then selected by its target.
    if (draft_.application) {
        list_->setIncludedApplications({*draft_.application});
        list_->setSelectedTargets({draft_.application->target});
    } else {
        list_->setIncludedApplications({});
        list_->setSelectedTargets({});
    }

    if (draft_.folder) {
        folderName_->setText(draft_.folder->name);
        folderTarget_->setText(draft_.folder->target);
        // The label may elide the path, while the tool tip receives all of it.
        folderTarget_->setToolTip(plainToolTip(draft_.folder->target));
        folderButton_->setText(QStringLiteral("更换文件夹…"));
    } else {
        folderName_->setText(QStringLiteral("选择常用文件夹"));
        folderTarget_->setText(QStringLiteral("让工作资料或下载目录一键可达"));
        folderTarget_->setToolTip(plainToolTip(QStringLiteral("选择本机文件夹作为轮盘入口")));
        folderButton_->setText(QStringLiteral("选择文件夹…"));
    }
    // The new text can need a different width, so the layout is asked to read the button's size
    // hint again.
    folderButton_->updateGeometry();

    const bool invalid = websiteAddressIsInvalid();
    addressHint_->setText(invalid ? QStringLiteral("请输入有效的 http 或 https 网页地址。")
                                  : QStringLiteral("可直接输入域名，自动补全 https://。"));
    setForeground(addressHint_, invalid ? colors.warning : colors.secondaryText);

    // This is the same condition that save() tests, so an enabled button means there is an item to
    // hand over.
    save_->setEnabled(draft_.item().has_value());
}

void LaunchItemPickerView::applyColors(const UiColors& colors) {
    title_->setColor(colors.primaryText);
    progress_->setColor(colors.secondaryText);
    folderSymbol_->setColor(colors.accent);
    folderName_->setColor(colors.primaryText);
    folderTarget_->setColor(colors.secondaryText);
    QPalette line = divider_->palette();
    line.setColor(QPalette::Window, colors.hairline);
    divider_->setPalette(line);
    if (remove_ != nullptr) {
        setForeground(remove_, colors.red);
    }
    // The address hint's color depends on validity as well as on the color scheme, so refresh()
    // picks it.
    refresh();
}

void LaunchItemPickerView::start() {
    applications_->load({});
}

void LaunchItemPickerView::stop() {
    applications_->cancelLoad();
}

void LaunchItemPickerView::confirm() {
    // The web-page fields save on Return themselves, even when the button is disabled.
    const QWidget* focus = focusWidget();
    if (focus != address_ && focus != websiteName_ && save_->isEnabled()) {
        save();
    }
}

void LaunchItemPickerView::save() {
    // A second Return or click after the sheet has finished must not call onSave_ again.
    if (isFinished()) {
        return;
    }
    if (const std::optional<LaunchItem> item = draft_.item()) {
        // The item lives only within this block and is captured by reference, so the function has
        // to run before finish() returns; storing it for later would leave a dangling reference.
        finish([this, &item] {
            // Calling an empty std::function throws, so a sheet without a callback simply
            // finishes.
            if (onSave_) {
                onSave_(*item);
            }
        });
        return;
    }
    // Only the web page has an error text to show. The flag stays set for the life of the sheet,
    // so from now on the hint is judged again with each edit.
    if (draft_.kind == Kind::website) {
        attemptedWebsiteSave_ = true;
        refresh();
    }
}

void LaunchItemPickerView::remove() {
    finish([this] {
        if (onRemove_) {
            onRemove_();
        }
    });
}

void LaunchItemPickerView::browseApplication() {
    // The sheet may be closed or even destroyed while the panel is open. The guarded pointer turns
    // null in the latter case and must be tested before isVisible() or any member is used.
    const QPointer<LaunchItemPickerView> self(this);
    const std::optional<QList<QUrl>> urls = ApplicationPickerModel::browse(*openPanel_, false, this);
    if (!self || !isVisible() || !urls || urls->isEmpty()) {
        return;
    }
    const QUrl url = urls->first();
    const QString path = url.toLocalFile();
    const QString name =
        ApplicationDisplayName::localizedName(store_.workspace(), url, store_.preferredLanguages())
            .value_or(QFileInfo(path).completeBaseName());
    draft_.application = LaunchItem{name, path, Kind::application};
    // A search text typed earlier might not match the browsed application, so it is cleared before
    // the list is brought up to date.
    applications_->setSearch(QString());
    refresh();
}

void LaunchItemPickerView::browseFolder() {
    OpenPanelRequest request;
    request.title = QStringLiteral("选择文件夹");
    request.prompt = QStringLiteral("选择文件夹");
    request.choosesDirectories = true;
    // The panel opens at the folder chosen so far; without one, or when it gives no URL,
    // startingDirectory keeps its default.
    if (draft_.folder) {
        if (const std::optional<QUrl> url = draft_.folder->url()) {
            request.startingDirectory = url->toLocalFile();
        }
    }
    const QPointer<LaunchItemPickerView> self(this);
    const std::optional<QList<QUrl>> urls = openPanel_->run(request, this);
    if (!self || !isVisible() || !urls || urls->isEmpty()) {
        return;
    }
    const QString path = urls->first().toLocalFile();
    // Choosing "/home/u/Work" stores the name "Work" with the full path as the target.
    draft_.folder = LaunchItem{folderDisplayName(path), path, Kind::folder};
    refresh();
}

} // namespace corvelle
