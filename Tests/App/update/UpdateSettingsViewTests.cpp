/*
 * Checks the update section of the settings against a real UpdateService whose driver and silent
 * query are scripted. shown() reduces a view to a Shown value, so one comparison covers the whole
 * section. Most views are built before the service starts, so later states must reach them through
 * the service's signals. Clicks are followed the other way, from the view through the service to
 * the driver. render() also saves pictures of some states in both colour schemes.
 */
#include "update/UpdateSettingsView.h"

#include "BundleInfo.h"
#include "QtPrinters.h"
#include "Renders.h"
#include "kit/KitTestSupport.h"
#include "kit/SettingsActionButton.h"
#include "kit/SettingsToggle.h"
#include "update/ScriptedSilentQuery.h"
#include "update/ScriptedUpdateDriver.h"
#include "update/UpdateService.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>

#include <gtest/gtest.h>

namespace corvelle {
namespace {

const UpdateFeedItem nineNine{QStringLiteral("9.9"), QStringLiteral("990"), QUrl(), 1, {}, std::nullopt};
// Differs from the 1.0 in configuredBundle(), so a version row showing 1.4.2 takes it from the
// bundle given to the view and not from the service.
const BundleInfo bundle(QVariantMap{{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.4.2")}});

// What the section shows, row by row; absent rows are empty.
struct Shown {
    bool toggleOn = false;
    bool toggleEnabled = false;
    QString message;
    QString available;
    QString button;
    bool buttonEnabled = false;
    bool lastCheck = false;

    // Compares all fields, so a field added later is checked too, provided shown() fills it;
    // PrintTo() needs it as well for a failure to be readable.
    bool operator==(const Shown&) const = default;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Shown. Without
// it a failed comparison would print raw bytes.
void PrintTo(const Shown& shown, std::ostream* os) {
    *os << "toggle " << (shown.toggleOn ? "on" : "off") << (shown.toggleEnabled ? "" : " (disabled)")
        << ", message \"" << shown.message.toStdString() << "\", available \""
        << shown.available.toStdString() << "\", button \"" << shown.button.toStdString() << "\""
        << (shown.buttonEnabled ? "" : " (disabled)") << (shown.lastCheck ? ", last check" : "");
}

Shown shown(const UpdateSettingsView& view) {
    // The values are positional and must keep the order of the fields in Shown. Rows are tested
    // with isHidden() because most of these views are not shown on screen: isVisible() would then
    // be false for all rows, while isHidden() tells only what the view itself has hidden.
    return {view.automaticToggle()->isChecked(),
            view.automaticToggle()->isEnabled(),
            view.messageLabel()->isHidden() ? QString() : view.messageLabel()->text(),
            view.availableRow()->isHidden() ? QString() : view.availableLabel()->text(),
            view.checkButton()->text(),
            view.checkButton()->isEnabled(),
            !view.lastCheckLabel()->isHidden()};
}

// The section over a service on a scripted driver and a scripted silent query.
class UpdateSettingsViewTest : public testing::Test {
protected:
    std::unique_ptr<UpdateService> makeService(const QVariantMap& info, bool failsToStart = false) {
        UpdateService::Collaborators collaborators;
        // All services of a test share this one query, so finish() ends whichever of them has a
        // query running.
        collaborators.silentQuery = silent;
        collaborators.installationIdentity = std::make_unique<test::ScriptedIdentity>();
        collaborators.scheduledChecks = [](double, std::function<void()>) {
            return std::unique_ptr<RepeatingTimer>();
        };
        // The flag is captured by value because the driver is made only at start(), after
        // makeService() has returned. Until then the driver member stays null or points to the
        // driver of an earlier service.
        collaborators.makeDriver = [this, failsToStart](UpdaterDelegate&, StandardUserDriverDelegate&) {
            auto scripted = std::make_unique<test::ScriptedUpdateDriver>();
            scripted->failsToStart = failsToStart;
            driver = scripted.get();
            return scripted;
        };
        return std::make_unique<UpdateService>(info, std::move(collaborators));
    }

    // A section of its own for each scheme, made under it.
    void render(UpdateService& service, const QString& name) {
        for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            const test::EnvironmentScope rendered(scheme);
            UpdateSettingsView view(service, bundle);
            view.show();
            // Lets the events of showing run before anything is measured. The second round below
            // does the same for the resize, so the picture is taken from a settled layout.
            QCoreApplication::processEvents();
            view.layout()->activate();
            // The width is fixed at 520. Wrapped text makes the height depend on that width, so it
            // is asked for exactly 520 and falls back to the size hint only when the layout has no
            // such dependence.
            view.resize(520, view.hasHeightForWidth() ? view.heightForWidth(520) : view.sizeHint().height());
            QCoreApplication::processEvents();
            test::saveRender(
                test::renderOnBackground(&view),
                QStringLiteral("update-section-") + name +
                    (scheme == ColorScheme::dark ? QStringLiteral("-dark") : QStringLiteral("-light")));
        }
    }

    test::EnvironmentScope scope{ColorScheme::light};
    std::shared_ptr<test::ScriptedSilentQuery> silent = std::make_shared<test::ScriptedSilentQuery>();
    test::ScriptedUpdateDriver* driver = nullptr;
};

TEST_F(UpdateSettingsViewTest, EachStateOfTheServiceShowsItsRows) {
    const QString issue = QStringLiteral("更新服务尚未配置，目前不会自动联网检查。");
    const QString failed = QStringLiteral("更新暂时不可用，请重新启动应用后重试。");
    // An empty bundle has neither a feed nor a key, which is the configuration issue.
    const std::unique_ptr<UpdateService> unconfigured = makeService({});
    UpdateSettingsView unconfiguredView(*unconfigured, bundle);
    EXPECT_EQ(shown(unconfiguredView),
              (Shown{false, false, issue, {}, QStringLiteral("检查更新…"), false, false}));
    render(*unconfigured, QStringLiteral("unconfigured"));

    // Configured but not started: no message, yet the switch and the button are disabled, because
    // there is no driver to act on.
    const std::unique_ptr<UpdateService> notStarted = makeService(test::configuredBundle());
    UpdateSettingsView notStartedView(*notStarted, bundle);
    EXPECT_EQ(shown(notStartedView),
              (Shown{false, false, {}, {}, QStringLiteral("检查更新…"), false, false}));

    const std::unique_ptr<UpdateService> broken = makeService(test::configuredBundle(), true);
    UpdateSettingsView brokenView(*broken, bundle);
    // The view was built while nothing was wrong, so the message can only appear if it follows the
    // service's change of state.
    broken->start();
    EXPECT_EQ(shown(brokenView),
              (Shown{false, false, failed, {}, QStringLiteral("检查更新…"), false, false}));

    const std::unique_ptr<UpdateService> running = makeService(test::configuredBundle());
    UpdateSettingsView view(*running, bundle);
    // Automatic checks are off, so this sends the silent query. It stays open until finish(),
    // which is why the last check is still missing in the next comparison.
    running->start();
    EXPECT_EQ(shown(view), (Shown{false, true, {}, {}, QStringLiteral("检查更新…"), true, false}))
        << "no check has ended yet";
    silent->finish(true);
    EXPECT_EQ(shown(view), (Shown{false, true, {}, {}, QStringLiteral("检查更新…"), true, true}))
        << "a failed silent query counts as a check";
    render(*running, QStringLiteral("running"));

    // A version is left waiting only while automatic checks are on, so this must come before the
    // update is announced.
    driver->setAutomaticallyChecksForUpdates(true);
    running->willHandleShowingUpdate(false, nineNine, UserUpdateState{false});
    EXPECT_EQ(
        shown(view),
        (Shown{true, true, {}, QStringLiteral("发现新版本 9.9"), QStringLiteral("查看更新…"), true, true}));
    EXPECT_EQ(view.checkButton()->accessibleName(), QStringLiteral("查看更新…"));
    render(*running, QStringLiteral("version-waiting"));

    // The version is still waiting here, so the button's enabled state follows the driver and not
    // the waiting version.
    driver->update(false);
    EXPECT_FALSE(view.checkButton()->isEnabled()) << "a check is running";
    driver->update(true);
    EXPECT_TRUE(view.checkButton()->isEnabled());
}

TEST_F(UpdateSettingsViewTest, TheSwitchAndTheButtonGoThroughTheService) {
    const std::unique_ptr<UpdateService> service = makeService(test::configuredBundle());
    UpdateSettingsView view(*service, bundle);
    service->start();
    // The click travels from the view through the service to the driver, whose changed() brings
    // the new value back.
    view.automaticToggle()->click();
    EXPECT_TRUE(driver->automatic);
    EXPECT_TRUE(view.automaticToggle()->isChecked());

    service->willHandleShowingUpdate(false, nineNine, UserUpdateState{false});
    // Makes sure that the row is there first; otherwise its absence after the next click would
    // prove nothing.
    ASSERT_FALSE(view.availableRow()->isHidden());
    view.automaticToggle()->click();
    EXPECT_FALSE(driver->automatic);
    EXPECT_TRUE(view.availableRow()->isHidden()) << "turning the notices off removes the waiting version";
    EXPECT_EQ(view.checkButton()->text(), QStringLiteral("检查更新…"));

    // Neither of the clicks on the switch started a check, so this press accounts for the single
    // one counted.
    view.checkButton()->click();
    EXPECT_EQ(driver->checks, 1);
}

TEST_F(UpdateSettingsViewTest, TheVersionRowAndTheLastCheckUseTheBundleAndTheLocale) {
    const std::unique_ptr<UpdateService> service = makeService(test::configuredBundle());
    EXPECT_EQ(UpdateSettingsView(*service, bundle).versionLabel()->text(), QStringLiteral("1.4.2"));
    EXPECT_EQ(UpdateSettingsView(*service, BundleInfo()).versionLabel()->text(), QStringLiteral("开发版本"));
    // A version that is the number 3 and not a string is shown like a missing one.
    EXPECT_EQ(UpdateSettingsView(*service,
                                 BundleInfo(QVariantMap{{QStringLiteral("CFBundleShortVersionString"), 3}}))
                  .versionLabel()
                  ->text(),
              QStringLiteral("开发版本"));

    UpdateSettingsView view(*service, bundle);
    service->start();
    const QDateTime checked = QDateTime(QDate(2026, 3, 9), QTime(14, 5), Qt::LocalTime);
    driver->lastCheck = checked.toUTC().addDays(400);
    // The date was set without a signal. This call leaves canCheck at true and serves only to emit
    // changed(), on which the view reads the new date.
    driver->update(true);
    // The default locale, so the expected text is built with the machine's own formats and the
    // test is not tied to one language.
    const QLocale locale;
    const QDateTime shownDate = checked.addDays(400);
    EXPECT_EQ(view.lastCheckLabel()->text(),
              QStringLiteral("上次检查：") + locale.toString(shownDate.date(), QLocale::ShortFormat) + u' ' +
                  locale.toString(shownDate.time(), QLocale::ShortFormat));
    // QLabel guesses the format of its text by default. Plain text keeps anything that looks like
    // markup from being rendered.
    EXPECT_EQ(view.lastCheckLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(view.messageLabel()->textFormat(), Qt::PlainText);
    // start() sent a silent query that nothing above has ended.
    silent->finish();
}

} // namespace
} // namespace corvelle
