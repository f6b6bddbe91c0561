/*
 * Small hand-built configurations go into the ConfigurationEdits functions, and the results are
 * compared with the input. An edit hands back a separate Configuration, or an optional one that
 * stays empty when there is nothing to change, so the input can still serve as the reference
 * afterwards. Entries are found by id, while the question of whether two applications are the same
 * goes to a callback supplied by the caller.
 */
#include "QtPrinters.h"
#include "keys/KeyCode.h"
#include "settings/ConfigurationEdits.h"

#include <QHash>

#include <gtest/gtest.h>

using namespace corvelle;

namespace {

// The target follows from the name, so two calls with the same name give equal items: "A" opens
// /apps/A.desktop.
LaunchItem application(const QString& name) {
    return {name, QStringLiteral("/apps/") + name + QStringLiteral(".desktop"),
            LaunchItem::Kind::application};
}

} // namespace

TEST(ConfigurationEdits, SwappingSlotsTradesTheItemsAndFillsAShortList) {
    Configuration configuration;
    configuration.slots = {application(QStringLiteral("A")), std::nullopt, application(QStringLiteral("C"))};
    const Configuration swapped =
        ConfigurationEdits::swappingSlots(configuration, Direction::north, Direction::west);
    // Stops the test here if the list was not filled up, because the indexing below needs the full
    // number of slots.
    ASSERT_EQ(swapped.slots.size(), Configuration::slotCount);
    // North held A and west held nothing, so the trade leaves north empty.
    EXPECT_EQ(swapped.slots[Direction::north], std::nullopt);
    EXPECT_EQ(swapped.slots[Direction::west], application(QStringLiteral("A")));
    EXPECT_EQ(swapped.slots[2], application(QStringLiteral("C")));
    EXPECT_EQ(configuration.slots.size(), 3u) << "the given configuration stays as it is";
}

TEST(ConfigurationEdits, AddingRecognisesApplicationsByWhatTheyOpen) {
    Configuration configuration;
    configuration.applicationShortcuts = {ApplicationShortcut(application(QStringLiteral("Mail"))),
                                          ApplicationShortcut(application(QStringLiteral("Lost")))};
    // Mail and its copy are one application; Lost opens none, so nothing is ever recognised as it.
    const QHash<QString, QString> identifiers{
        {QStringLiteral("Mail"), QStringLiteral("org.example.Mail")},
        {QStringLiteral("MailCopy"), QStringLiteral("org.example.Mail")},
        {QStringLiteral("Editor"), QStringLiteral("org.example.Editor")}};
    const auto identityOf = [&](const LaunchItem& item) -> std::optional<ApplicationIdentity> {
        if (item.name == u"Lost") {
            return std::nullopt;
        }
        return ApplicationIdentity{identifiers.value(item.name), item.url()};
    };
    // MailCopy has the identifier of the listed Mail and is skipped. The first Editor is added,
    // and the second then matches it. Lost has no identity to compare, so it is added although an
    // entry of that name exists: two entries become four.
    const Configuration added = ConfigurationEdits::addingApplicationShortcuts(
        configuration,
        {application(QStringLiteral("MailCopy")), application(QStringLiteral("Editor")),
         application(QStringLiteral("Editor")), application(QStringLiteral("Lost"))},
        identityOf);

    QStringList names;
    for (const ApplicationShortcut& entry : added.applicationShortcuts) {
        names << entry.application.name;
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("Mail"), QStringLiteral("Lost"), QStringLiteral("Editor"),
                                  QStringLiteral("Lost")}));
    EXPECT_EQ(added.applicationShortcuts[0], configuration.applicationShortcuts[0]);
    // Ids must differ between new entries, since later edits pick an entry by its id alone.
    EXPECT_NE(added.applicationShortcuts[2].id, added.applicationShortcuts[3].id);
}

TEST(ConfigurationEdits, EditsOfAnEntryThatIsNotListedChangeNothing) {
    Configuration configuration;
    configuration.applicationShortcuts = {ApplicationShortcut(application(QStringLiteral("Mail"))),
                                          ApplicationShortcut(application(QStringLiteral("Editor")))};
    const QUuid listed = configuration.applicationShortcuts[0].id;
    const QUuid unknown = QUuid::createUuid();
    const KeyChord chord{ShortcutModifiers::command(), KeyInput{KeyCode::k, QStringLiteral("K")}};
    const auto name = [](const LaunchItem& item) { return item.name; };

    EXPECT_EQ(ConfigurationEdits::removingApplicationShortcut(configuration, unknown), configuration);
    // An unknown id and a move onto itself both give an empty result, which tells the caller that
    // no order changed.
    EXPECT_EQ(ConfigurationEdits::movingApplicationShortcut(configuration, unknown, listed), std::nullopt);
    EXPECT_EQ(ConfigurationEdits::movingApplicationShortcut(configuration, listed, listed), std::nullopt);
    const ConfigurationEdits::ChordAssignment assignment =
        ConfigurationEdits::assigningChord(configuration, unknown, chord, false, name);
    // Neither a configuration nor an issue comes back for an unknown id, so a missing issue alone
    // does not mean that the chord was assigned.
    EXPECT_EQ(assignment.configuration, std::nullopt);
    EXPECT_EQ(assignment.issue, std::nullopt);

    const Configuration removed = ConfigurationEdits::removingApplicationShortcut(configuration, listed);
    ASSERT_EQ(removed.applicationShortcuts.size(), 1u);
    EXPECT_EQ(removed.applicationShortcuts[0], configuration.applicationShortcuts[1]);
}
