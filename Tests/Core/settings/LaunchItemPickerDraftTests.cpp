#include "QtPrinters.h"
#include "settings/LaunchItemPickerDraft.h"

#include <gtest/gtest.h>

using namespace corvelle;

namespace {

using Kind = LaunchItem::Kind;

const LaunchItem editor{QStringLiteral("Editor"), QStringLiteral("/usr/share/applications/editor.desktop"),
                        Kind::application};
const LaunchItem work{QStringLiteral("Work"), QStringLiteral("/home/me/Work"), Kind::folder};
const LaunchItem docs{QStringLiteral("Docs"), QStringLiteral("https://docs.example.com/start"),
                      Kind::website};

} // namespace

TEST(LaunchItemPickerDraft, StartsOnThePageOfTheCurrentEntry) {
    struct Case {
        std::optional<LaunchItem> entry;
        Kind kind;
        std::optional<LaunchItem> application;
        std::optional<LaunchItem> folder;
        QString websiteName;
        QString websiteAddress;
    };
    const Case cases[] = {
        {std::nullopt, Kind::application, std::nullopt, std::nullopt, {}, {}},
        {editor, Kind::application, editor, std::nullopt, {}, {}},
        {work, Kind::folder, std::nullopt, work, {}, {}},
        {docs, Kind::website, std::nullopt, std::nullopt, docs.name, docs.target},
    };
    for (const Case& c : cases) {
        const LaunchItemPickerDraft draft(c.entry);
        const std::string label = c.entry ? c.entry->name.toStdString() : "none";
        EXPECT_EQ(draft.kind, c.kind) << label;
        EXPECT_EQ(draft.application, c.application) << label;
        EXPECT_EQ(draft.folder, c.folder) << label;
        EXPECT_EQ(draft.websiteName, c.websiteName) << label;
        EXPECT_EQ(draft.websiteAddress, c.websiteAddress) << label;
        // Saving an untouched draft stores the entry it came from.
        EXPECT_EQ(draft.item(), c.entry) << label;
    }
}

TEST(LaunchItemPickerDraft, SwitchingKindKeepsEveryPageAndSavesOnlyTheCurrentOne) {
    LaunchItemPickerDraft draft(editor);
    draft.kind = Kind::folder;
    EXPECT_EQ(draft.item(), std::nullopt);
    draft.folder = work;
    draft.kind = Kind::website;
    EXPECT_EQ(draft.item(), std::nullopt);
    draft.websiteAddress = QStringLiteral("example.com");
    const LaunchItemPickerDraft filled = draft;

    const std::pair<Kind, std::optional<LaunchItem>> pages[] = {
        {Kind::application, editor},
        {Kind::folder, work},
        {Kind::website,
         LaunchItem{QStringLiteral("example.com"), QStringLiteral("https://example.com"), Kind::website}},
        {Kind::application, editor},
    };
    for (const auto& [kind, item] : pages) {
        draft.kind = kind;
        EXPECT_EQ(draft.item(), item) << kind.rawValue().toStdString();
        EXPECT_EQ(draft.application, filled.application);
        EXPECT_EQ(draft.folder, filled.folder);
        EXPECT_EQ(draft.websiteName, filled.websiteName);
        EXPECT_EQ(draft.websiteAddress, filled.websiteAddress);
    }
}

TEST(LaunchItemPickerDraft, WebsiteAddressesAreJudgedLikeWebsiteItems) {
    struct Case {
        QString name;
        QString address;
        std::optional<LaunchItem> item;
        // The error line before a save was attempted; after one it shows whenever there is no item.
        bool invalidWhileTyping;
    };
    auto site = [](const char* name, const char* target) {
        return LaunchItem{QString::fromUtf8(name), QString::fromUtf8(target), Kind::website};
    };
    const Case cases[] = {
        {{}, {}, std::nullopt, false},
        {{}, QStringLiteral(" \n\t"), std::nullopt, false},
        {{}, QStringLiteral("example.com"), site("example.com", "https://example.com"), false},
        {QStringLiteral("  Wiki "), QStringLiteral(" http://wiki.example.org/a \n"),
         site("Wiki", "http://wiki.example.org/a"), false},
        {{}, QStringLiteral("ftp://example.com"), std::nullopt, true},
        {{}, QStringLiteral("https://exa mple.com"), std::nullopt, true},
        {{}, QStringLiteral("https://user@example.com"), std::nullopt, true},
        {{}, QStringLiteral("https://user:secret@example.com"), std::nullopt, true},
        {QStringLiteral("Name"), QStringLiteral("https://"), std::nullopt, true},
    };
    for (const Case& c : cases) {
        LaunchItemPickerDraft draft;
        draft.kind = Kind::website;
        draft.websiteName = c.name;
        draft.websiteAddress = c.address;
        const std::string label = c.address.toStdString();
        EXPECT_EQ(draft.item(), c.item) << label;
        EXPECT_EQ(draft.item(), LaunchItem::website(c.name, c.address)) << label;
        EXPECT_EQ(draft.websiteAddressIsInvalid(false), c.invalidWhileTyping) << label;
        EXPECT_EQ(draft.websiteAddressIsInvalid(true), !c.item.has_value()) << label;
    }
}
