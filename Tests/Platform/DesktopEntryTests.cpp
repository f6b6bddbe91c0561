/*
 * Checks how desktop entry text becomes a parsed entry, and how an entry on disk becomes a bundle
 * with an identifier, an executable and information values. Several tests are tables run in a
 * loop, with the input streamed into the failure text so that a failing row can be told from its
 * neighbours. Parsing, splitting, id and localization tests work on strings alone, while tests
 * that need files or programs build them through a DesktopFixture first. The last test starts
 * where the bundle is filled in and checks which of its localized names suit a user's language
 * preferences.
 */
#include "Linux/DesktopEntry.h"
#include "Linux/DesktopEntryIndex.h"

#include "DesktopFixture.h"
#include "QtPrinters.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace corvelle {
namespace {

TEST(DesktopEntry, ReadsTheDesktopEntryGroupOnly) {
    // One input combines a leading comment, spaces around an equals sign, an escaped space, a
    // repeated key and a second group that reuses the same keys, so the assertions below each pin
    // a different reading rule.
    const std::optional<DesktopEntry> entry = DesktopEntry::parse(R"(# comment
[Desktop Entry]
Type=Application
Name = Text\sEditor
Name[de]=Texteditor
Name[zh_CN]=文本编辑器
Name=Second name is ignored
Icon=accessories-text-editor
Exec=editor %U
NoDisplay=true
StartupWMClass=Editor

[Desktop Action new-window]
Name=New Window
Exec=editor --new-window
Hidden=true
)");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->type, QStringLiteral("Application"));
    // The escape \s turns into a space, and the first plain Name wins: neither Name[de] nor the
    // later duplicate replaces it.
    EXPECT_EQ(entry->name, QStringLiteral("Text Editor"));
    EXPECT_EQ(entry->localizedNames.value("de"), QStringLiteral("Texteditor"));
    EXPECT_EQ(entry->localizedNames.value("zh_CN"), QStringLiteral("文本编辑器"));
    EXPECT_EQ(entry->icon, QStringLiteral("accessories-text-editor"));
    EXPECT_EQ(entry->exec, QStringLiteral("editor %U"));
    EXPECT_EQ(entry->startupWMClass, QStringLiteral("Editor"));
    // Flags are kept as their text in an optional, so a missing key stays distinct from one set to
    // false.
    EXPECT_EQ(entry->noDisplay, QStringLiteral("true"));
    // Hidden=true stands only in the action group, so a value here would mean that keys leak in
    // from later groups.
    EXPECT_EQ(entry->hidden, std::nullopt);
    EXPECT_FALSE(entry->isShown());

    // Without the main group there is no entry at all, rather than one with empty fields.
    EXPECT_FALSE(DesktopEntry::parse("[Desktop Action x]\nName=x\n"));
}

TEST(DesktopEntry, SplitsExecLikeTheEntryFormat) {
    struct Case {
        QString exec;
        // No value means the line cannot be split, as with an unclosed quote; an empty line is
        // valid and gives an empty list.
        std::optional<QStringList> arguments;
    };
    // Inside double quotes a backslash is dropped before a quote, dollar sign, backslash or
    // backtick. Quotes need not surround a whole argument: pre"fix"ed is one argument, prefixed. A
    // pair of quotes with nothing inside still counts as an empty argument, while extra spaces
    // produce none.
    const Case cases[] = {
        {"editor %U", QStringList{"editor", "%U"}},
        {"  spaced   out  ", QStringList{"spaced", "out"}},
        {R"("/opt/My App/run" --flag)", QStringList{"/opt/My App/run", "--flag"}},
        {R"("say \"hi\" \$HOME \\ \`x\`")", QStringList{R"(say "hi" $HOME \ `x`)"}},
        {R"(pre"fix"ed)", QStringList{"prefixed"}},
        {R"("" empty)", QStringList{"", "empty"}},
        {R"("open)", std::nullopt},
        {"", QStringList{}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DesktopEntry::splitExec(c.exec), c.arguments) << c.exec.toStdString();
    }
}

TEST(DesktopEntry, ExecutableIsTheTryExecOrExecProgramFoundAndExecutable) {
    test::DesktopFixture desktop;
    const QString program = desktop.addProgram("fixture-editor");
    // Written as a plain file instead of through addProgram, so a search that matched by name
    // alone would wrongly accept it.
    test::DesktopFixture::write(desktop.bin() + "/not-executable", "#!/bin/sh\n");
    struct Case {
        QString lines;
        std::optional<QString> executable;
    };
    // TryExec decides alone when it is present: with missing-program there is no fallback to Exec,
    // although fixture-editor could be found. A bare name is searched for and an absolute path is
    // taken as given, but a relative path with a slash, bin/fixture-editor, gives nothing.
    const Case cases[] = {
        {"Exec=fixture-editor %F", program},
        {"Exec=" + program + " --new", program},
        {"TryExec=fixture-editor\nExec=something-else", program},
        {"TryExec=missing-program\nExec=fixture-editor", std::nullopt},
        {"Exec=missing-program", std::nullopt},
        {"Exec=not-executable", std::nullopt},
        {"Exec=bin/fixture-editor", std::nullopt},
        {"Exec=\"unclosed", std::nullopt},
        {"Name=No Exec", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto entry = DesktopEntry::parse(("[Desktop Entry]\nType=Application\n" + c.lines).toUtf8());
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->executablePath(), c.executable) << c.lines.toStdString();
    }
}

TEST(DesktopEntry, ReadAcceptsApplicationEntriesOnly) {
    test::DesktopFixture desktop;
    const QString folder = desktop.systemApplications();
    EXPECT_TRUE(DesktopEntry::read(test::DesktopFixture::addEntry(folder, "app.desktop", "Name=App")));
    // A well-formed entry of another type is refused just like a missing file or, below, a folder.
    EXPECT_FALSE(DesktopEntry::read(test::DesktopFixture::write(
        folder + "/link.desktop", "[Desktop Entry]\nType=Link\nURL=https://x.example\n")));
    EXPECT_FALSE(DesktopEntry::read(folder + "/missing.desktop"));
    EXPECT_FALSE(DesktopEntry::read(folder));
}

TEST(DesktopEntryIndex, DesktopFileIdsFollowTheFolderLayout) {
    const QStringList folders{"/home/u/.local/share/applications", "/usr/share/applications"};
    struct Case {
        QString path;
        QString id;
    };
    // The id is the path below the matching folder with slashes turned into dashes, so
    // kde/konsole.desktop gives kde-konsole.desktop. Paths are normalized first, which reduces
    // //a/../b.desktop to b.desktop. Outside the folders only the file name remains;
    // applications-other must not match on its shared text prefix, or its id would start with
    // "-other".
    const Case cases[] = {
        {"/usr/share/applications/org.example.Editor.desktop", "org.example.Editor.desktop"},
        {"/usr/share/applications/kde/konsole.desktop", "kde-konsole.desktop"},
        {"/home/u/.local/share/applications//a/../b.desktop", "b.desktop"},
        {"/opt/elsewhere/tool.desktop", "tool.desktop"},
        {"/usr/share/applications-other/x.desktop", "x.desktop"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DesktopEntryIndex::desktopFileId(c.path, folders), c.id) << c.path.toStdString();
    }
    EXPECT_EQ(DesktopEntryIndex::bundleIdentifier("org.example.Editor.desktop"),
              QStringLiteral("org.example.Editor"));
}

TEST(DesktopEntryIndex, BundleOfAnEntryCarriesItsInformationValues) {
    test::DesktopFixture desktop;
    const QString program = desktop.addProgram("fixture-viewer");
    // The two subfolders matter: the identifier org-example-Viewer comes out only if bundleAt
    // finds the fixture's folder by itself, as no folder list is passed.
    const QString path =
        test::DesktopFixture::addEntry(desktop.systemApplications(), "org/example/Viewer.desktop",
                                       "Name=Viewer\nName[fr]=Visionneuse\nExec=fixture-viewer\n"
                                       "NoDisplay=true\nHidden=false");
    const std::optional<Bundle> bundle = DesktopEntryIndex::bundleAt(QUrl::fromLocalFile(path));
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->bundleURL, QUrl::fromLocalFile(path));
    EXPECT_EQ(bundle->bundleIdentifier, QStringLiteral("org-example-Viewer"));
    EXPECT_EQ(bundle->executableURL, QUrl::fromLocalFile(program));
    EXPECT_EQ(bundle->information.value("CFBundleName"), QStringLiteral("Viewer"));
    // NoDisplay supplies this value and Hidden the next one, both still as text.
    EXPECT_EQ(bundle->information.value("LSUIElement"), QStringLiteral("true"));
    EXPECT_EQ(bundle->information.value("LSBackgroundOnly"), QStringLiteral("false"));
    EXPECT_EQ(bundle->localizedNames.value("fr"), QStringLiteral("Visionneuse"));

    EXPECT_FALSE(DesktopEntryIndex::bundleAt(QUrl("https://example.com/x.desktop")));
    EXPECT_FALSE(
        DesktopEntryIndex::bundleAt(QUrl::fromLocalFile(desktop.systemApplications() + "/none.desktop")));
}

TEST(Bundle, PreferredLocalizationsFollowTheLocaleFallbacks) {
    Bundle bundle;
    // Every name is stored under itself as key, so only the keys matter to the result.
    for (const char* localization : {"de", "de_AT", "sr@latin", "sr", "zh_CN", "zh_TW", "pt"}) {
        bundle.localizedNames.insert(localization, localization);
    }
    struct Case {
        QStringList preferences;
        QStringList expected;
    };
    // Each preference is tried from specific to general: de-AT gives de_AT, then de. The encoding
    // suffix and the script part are ignored, so zh-Hans-CN finds zh_CN, while a modifier is tried
    // first, sr@latin before sr. Preferences without a match are skipped without disturbing the
    // order, and no match at all gives an empty list, not a default.
    const Case cases[] = {
        {{"de-AT"}, {"de_AT", "de"}},
        {{"de_DE.UTF-8"}, {"de"}},
        {{"zh-Hans-CN"}, {"zh_CN"}},
        {{"zh-Hant-TW", "en"}, {"zh_TW"}},
        {{"sr_RS@latin"}, {"sr@latin", "sr"}},
        {{"fr-FR", "pt-BR", "de"}, {"pt", "de"}},
        {{"en-US", "en"}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bundle.preferredLocalizations(c.preferences), c.expected)
            << c.preferences.join(',').toStdString();
    }
}

} // namespace
} // namespace corvelle
