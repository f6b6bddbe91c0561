#include "settings/DefaultApplications.h"

#include "QtPrinters.h"
#include "TempDir.h"
#include "foundation/CorvelleIdentity.h"

#include <QFile>

#include <utility>

#include <gtest/gtest.h>

namespace corvelle {
namespace {

const QDateTime day(QDate(2024, 6, 1), QTime(9, 0), Qt::UTC);

// A candidate for a target, named after its file unless told otherwise.
class App {
public:
    explicit App(QString target) : target_(std::move(target)), name_(target_.section(u'/', -1)) {}

    App& id(const QString& value) { return set(id_, value); }
    App& lastUsed(const QDateTime& value) { return set(lastUsed_, value); }
    App& launchDate(const QDateTime& value) { return set(launchDate_, value); }
    App& userFacing(bool value) { return set(userFacing_, value); }
    App& useCount(qint64 value) { return set(useCount_, value); }
    App& name(const QString& value) { return set(name_, value); }
    App& kind(LaunchItem::Kind value) { return set(kind_, value); }

    operator ApplicationCandidate() const {
        return ApplicationCandidate(LaunchItem{name_, target_, kind_}, id_, lastUsed_, launchDate_,
                                    userFacing_, useCount_);
    }

private:
    template <typename Field, typename Value> App& set(Field& field, const Value& value) {
        field = value;
        return *this;
    }

    QString target_;
    QString name_;
    std::optional<QString> id_;
    std::optional<QDateTime> lastUsed_;
    std::optional<QDateTime> launchDate_;
    bool userFacing_ = true;
    qint64 useCount_ = 0;
    LaunchItem::Kind kind_ = LaunchItem::Kind::application;
};

App app(const QString& target) {
    return App(target);
}

QStringList targets(const std::vector<std::optional<LaunchItem>>& slots) {
    QStringList result;
    for (const std::optional<LaunchItem>& slot : slots) {
        result.append(slot ? slot->target : QStringLiteral("-"));
    }
    return result;
}

QStringList targets(const QList<LaunchItem>& items) {
    QStringList result;
    for (const LaunchItem& item : items) {
        result.append(item.target);
    }
    return result;
}

QStringList padded(QStringList slots) {
    while (slots.size() < 8) {
        slots.append(QStringLiteral("-"));
    }
    return slots;
}

TEST(ApplicationCandidate, NegativeUseCountsAreStoredAsZero) {
    ApplicationCandidate candidate = app("/a.desktop").useCount(-3);
    EXPECT_EQ(candidate.useCount(), 0);
    candidate.setUseCount(-1);
    EXPECT_EQ(candidate.useCount(), 0);
    candidate.setUseCount(4);
    EXPECT_EQ(candidate.useCount(), 4);
}

TEST(DefaultApplications, SlotsRankRecentThenRunningThenFallbackEachApplicationOnce) {
    const test::TempDir dir;
    const QString real = dir.file("real.desktop");
    QFile(real).open(QIODevice::WriteOnly);
    const QString link = dir.file("link.desktop");
    ASSERT_TRUE(QFile::link(real, link));

    QList<ApplicationCandidate> twelve;
    QStringList firstEight;
    for (int index = 0; index < 12; ++index) {
        const QString target = QStringLiteral("/apps/app%1.desktop").arg(index, 2, 10, QChar(u'0'));
        twelve.append(app(target).lastUsed(day.addSecs(-index)));
        if (index < 8) {
            firstEight.append(target);
        }
    }

    struct Case {
        const char* title;
        QList<ApplicationCandidate> recent;
        QList<ApplicationCandidate> running;
        QList<ApplicationCandidate> fallback;
        std::optional<QString> excluding;
        QStringList expected;
    };
    const Case cases[] = {
        {"nothing gives eight empty slots", {}, {}, {}, std::nullopt, padded({})},
        {"recent newest first, then running by launch, then fallback in order",
         {app("/r/old.desktop").lastUsed(day.addDays(-2)), app("/r/new.desktop").lastUsed(day)},
         {app("/u/early.desktop").launchDate(day.addDays(-1)), app("/u/late.desktop").launchDate(day),
          app("/u/undated.desktop")},
         {app("/f/second.desktop"), app("/f/first.desktop")},
         std::nullopt,
         padded({"/r/new.desktop", "/r/old.desktop", "/u/late.desktop", "/u/early.desktop",
                 "/u/undated.desktop", "/f/second.desktop", "/f/first.desktop"})},
        {"a recent candidate without a valid last use is left out, yet arrives as running",
         {app("/r/never.desktop"), app("/r/invalid.desktop").lastUsed(QDateTime())},
         {app("/r/never.desktop")},
         {},
         std::nullopt,
         padded({"/r/never.desktop"})},
        {"equal last use is ordered by path",
         {app("/r/b.desktop").lastUsed(day), app("/r/a.desktop").lastUsed(day),
          app("/r/c.desktop").lastUsed(day)},
         {},
         {},
         std::nullopt,
         padded({"/r/a.desktop", "/r/b.desktop", "/r/c.desktop"})},
        {"one application as recent, running and fallback keeps its recent place",
         {app("/r/first.desktop").lastUsed(day),
          app("/x/same.desktop").id("org.same").lastUsed(day.addSecs(-1))},
         {app("/x/same.desktop").id("org.same").launchDate(day)},
         {app("/y/copy-of-same.desktop").id("ORG.Same"), app("/f/other.desktop")},
         std::nullopt,
         padded({"/r/first.desktop", "/x/same.desktop", "/f/other.desktop"})},
        {"a symbolic link to an accepted bundle and the same path twice are skipped",
         {app(real).lastUsed(day)},
         {app(link), app(real)},
         {app(dir.file("./real.desktop"))},
         std::nullopt,
         padded({real})},
        {"extension in capitals accepted; relative, other extensions, folders, agents, blank names refused",
         {},
         {},
         {app("/f/UPPER.DESKTOP"), app("relative/app.desktop"), app("/f/app.app"), app("/f/noextension"),
          app("/f/folder.desktop").kind(LaunchItem::Kind::folder), app("/f/agent.desktop").userFacing(false),
          app("/f/blank.desktop").name(" \n\t "), app("/f/last.desktop")},
         std::nullopt,
         padded({"/f/UPPER.DESKTOP", "/f/last.desktop"})},
        {"the excluded identifier and the program itself are refused in any letter case",
         {app("/r/self.desktop").id(CorvelleIdentity::bundleIdentifier().toUpper()).lastUsed(day)},
         {app("/u/excluded.desktop").id("org.Excluded")},
         {app("/f/kept.desktop").id("org.kept")},
         QStringLiteral("ORG.EXCLUDED"),
         padded({"/f/kept.desktop"})},
        {"twelve acceptable candidates fill the eight slots", twelve, {}, {}, std::nullopt, firstEight},
        {"five candidates leave three slots empty",
         twelve.mid(0, 5),
         {},
         {},
         std::nullopt,
         padded(firstEight.mid(0, 5))},
    };
    for (const Case& c : cases) {
        const std::vector<std::optional<LaunchItem>> slots =
            DefaultApplications::slots(c.recent, c.running, c.fallback, c.excluding);
        EXPECT_EQ(slots.size(), 8u) << c.title;
        EXPECT_EQ(targets(slots), c.expected) << c.title;
    }
}

TEST(DefaultApplications, SlotsKeepTheCandidateNameAsGivenAsAnApplicationItem) {
    const auto slots = DefaultApplications::slots({app("/r/a.desktop").lastUsed(day).name("  Padded ")}, {},
                                                  {}, std::nullopt);
    ASSERT_TRUE(slots[0]);
    EXPECT_EQ(*slots[0], (LaunchItem{"  Padded ", "/r/a.desktop", LaunchItem::Kind::application}));
}

TEST(DefaultApplications, SuggestionsRankUseThenRunningThenFallbackThenEverythingByPath) {
    struct Case {
        const char* title;
        QList<ApplicationCandidate> indexed;
        QList<ApplicationCandidate> running;
        QList<ApplicationCandidate> fallback;
        QStringList expected;
    };
    const Case cases[] = {
        {"nothing suggests nothing", {}, {}, {}, {}},
        {"higher use count first; equal counts by last use; count without date before a lower count used "
         "today",
         {app("/i/once-today.desktop").lastUsed(day).useCount(1),
          app("/i/twice-old.desktop").lastUsed(day.addDays(-3)).useCount(2),
          app("/i/thrice-undated.desktop").useCount(3),
          app("/i/twice-new.desktop").lastUsed(day.addDays(-1)).useCount(2), app("/i/unused.desktop")},
         {},
         {},
         {"/i/thrice-undated.desktop", "/i/twice-new.desktop", "/i/twice-old.desktop",
          "/i/once-today.desktop", "/i/unused.desktop"}},
        {"used before running before fallback before the rest by path, each once",
         {app("/i/zeta.desktop"), app("/i/used.desktop").lastUsed(day), app("/i/alpha.desktop"),
          app("/i/fallback.desktop")},
         {app("/u/old.desktop").launchDate(day.addDays(-1)), app("/u/new.desktop").launchDate(day),
          app("/i/used.desktop")},
         {app("/i/fallback.desktop"), app("/f/browser.desktop")},
         {"/i/used.desktop", "/u/new.desktop", "/u/old.desktop", "/i/fallback.desktop", "/f/browser.desktop",
          "/i/alpha.desktop", "/i/zeta.desktop"}},
        {"the program itself is never suggested",
         {app("/i/self.desktop").id("Com.Marrowfell.Corvelle").useCount(9), app("/i/other.desktop")},
         {},
         {},
         {"/i/other.desktop"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(targets(DefaultApplications::suggestions(c.indexed, c.running, c.fallback)), c.expected)
            << c.title;
    }
}

} // namespace
} // namespace corvelle
