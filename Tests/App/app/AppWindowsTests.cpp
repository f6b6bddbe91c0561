/*
 * Drives AppWindows through its public calls and checks the windows it creates, reuses, replaces
 * and closes. The fixture hands it recording or simulated collaborators: menus, a feedback store
 * that counts, an activation policy recorder and callbacks that append to one shared event list.
 * Tests show a window, act on it or on its view's callbacks, then read the window state, the
 * policy, the counters or the events. A table of the four windows lets the common rules run over
 * each of them in turn.
 */
#include "ActivationPolicyRecorder.h"
#include "QtPrinters.h"
#include "Simulated/SimulatedWorkspace.h"
#include "app/AppWindows.h"
#include "feedback/FeedbackStore.h"
#include "feedback/FeedbackView.h"
#include "feedback/FeedbackWorld.h"
#include "guides/AboutView.h"
#include "kit/KitTestSupport.h"
#include "support/SupportService.h"
#include "support/SupportView.h"

#include "EventLoopWait.h"
#include "TempDir.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace corvelle {
namespace {

// Neither override calls the base class, so a save or an availability check leaves nothing behind
// but its count, and a save always reports success.
class CountingFeedbackStore : public FeedbackStore {
public:
    explicit CountingFeedbackStore(test::FeedbackWorld& world) : FeedbackStore(world.services()) {}
    bool save() override {
        ++saves;
        return true;
    }
    // QCoro tasks start running when called, so the count rises even if the caller never awaits
    // the result. The co_return is what makes this body a coroutine.
    QCoro::Task<> checkAvailability() override {
        ++availabilityChecks;
        co_return;
    }
    int saves = 0;
    int availabilityChecks = 0;
};

// Makes setReminder callable from the tests, so a reported support can be put in place without
// going through the view.
class ReportedSupport : public SupportService {
public:
    explicit ReportedSupport(const QString& directory)
        : SupportService({.directory = directory, .existingInstallation = true}) {}
    using SupportService::setReminder;
};

// Members are initialised in declaration order, and later ones use earlier ones: feedback needs
// feedbackWorld, and support needs folder. The AppWindows comes last because it is given nearly
// all the others.
class Windows : public testing::Test {
protected:
    Windows() {
        // Set before the signal is connected, so the starting policy does not appear in events.
        activation.setPolicy(ActivationPolicy::accessory);
        QObject::connect(&activation, &ActivationPolicyRecorder::policyChanged,
                         [this](ActivationPolicy policy) {
                             events.push_back(policy == ActivationPolicy::regular ? "regular" : "accessory");
                         });
        // These menus have no parent, so the fixture owns them and deletes them in its destructor.
        mainMenu = {new QMenu(QStringLiteral("Corvelle")), new QMenu(QStringLiteral("Edit"))};
        QAction* quit = mainMenu[0]->addAction(QStringLiteral("Quit"));
        quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
        QObject::connect(quit, &QAction::triggered, [this] { events.push_back("quit"); });
        // A plain QWidget serves as the settings view, so the main window's expected size cannot
        // come from its content. The Quit action is passed twice, inside its menu and as a key
        // equivalent, because windows without a menu bar must answer its shortcut too.
        windows = std::make_unique<AppWindows>(AppWindows::Hosts{
            .makeSettingsView = [] { return new QWidget; },
            .feedback = feedback,
            .workspace = workspace,
            .support = support,
            .dismissWheel = [this] { events.push_back("dismiss"); },
            .activation = activation,
            .mainMenu = mainMenu,
            .keyEquivalents = mainMenu[0]->actions(),
        });
    }
    ~Windows() override {
        // The windows go first, since they still refer to the menus and actions that the next line
        // deletes.
        windows.reset();
        qDeleteAll(mainMenu);
    }

    test::FeedbackWorld feedbackWorld;
    CountingFeedbackStore feedback{feedbackWorld};
    SimulatedWorkspace workspace;
    test::TempDir folder;
    ReportedSupport support{folder.file(QStringLiteral("Support"))};
    ActivationPolicyRecorder activation;
    QList<QMenu*> mainMenu;
    std::vector<std::string> events;
    std::unique_ptr<AppWindows> windows;
};

// Both std::function members are filled with pointers to AppWindows members, which are then called
// on the fixture's instance. A window accessor is only useful after show has run.
struct WindowCase {
    const char* name;
    std::function<void(AppWindows&)> show;
    std::function<AppWindow*(const AppWindows&)> window;
    QString title;
    QSize contentSize;
    bool miniaturizable;
    bool resizable;
};

const WindowCase windowCases[] = {
    {"main",
     &AppWindows::presentSettings,
     &AppWindows::settingsWindow,
     QStringLiteral("Corvelle"),
     {800, 510},
     true,
     false},
    {"feedback",
     &AppWindows::showFeedback,
     &AppWindows::feedbackWindow,
     QStringLiteral("Corvelle · 反馈与建议"),
     {780, 710},
     true,
     true},
    {"support",
     &AppWindows::showSupport,
     &AppWindows::supportWindow,
     QStringLiteral("Corvelle · 赞助"),
     {500, 740},
     true,
     false},
    {"about",
     &AppWindows::showAbout,
     &AppWindows::aboutWindow,
     QStringLiteral("关于 Corvelle"),
     // Its content's fitting size.
     {},
     false,
     false},
};

TEST_F(Windows, EachWindowHasItsTitleSizeStyleAndOnlyTheMainWindowTheMenuBar) {
    for (const WindowCase& c : windowCases) {
        // Clears what earlier windows recorded, so that events.front() below is the first thing
        // this show did.
        events.clear();
        c.show(*windows);
        AppWindow* window = c.window(*windows);
        ASSERT_NE(window, nullptr) << c.name;
        test::processPendingEvents();

        EXPECT_EQ(window->windowTitle(), c.title) << c.name;
        EXPECT_TRUE(window->isVisible()) << c.name;
        // A default QSize is -1 by -1 and so not valid. The about case therefore compares against
        // its content's size hint, while the main case compares against 800 by 510.
        EXPECT_EQ(window->contentSize(),
                  c.contentSize.isValid() ? c.contentSize : window->content()->sizeHint())
            << c.name;
        EXPECT_EQ(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint), c.miniaturizable) << c.name;
        EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint)) << c.name;
        EXPECT_EQ(window->isResizable(), c.resizable) << c.name;
        // A fixed size is held by the content rather than by the window flags: its minimum and
        // maximum coincide.
        if (!c.resizable) {
            EXPECT_EQ(window->content()->minimumSize(), window->content()->maximumSize()) << c.name;
        }
        if (window == windows->settingsWindow()) {
            QList<QMenu*> menus;
            for (QAction* action : window->menuBar()->actions()) {
                menus.push_back(action->menu());
            }
            EXPECT_EQ(menus, mainMenu) << c.name;
        } else {
            // Asks for menuWidget() because QMainWindow's menuBar() would create an empty bar when
            // there is none, and so change what is being checked.
            EXPECT_EQ(window->menuWidget(), nullptr) << c.name;
        }
        EXPECT_EQ(events.front(), "dismiss") << c.name << ": the wheel closes before any window shows";
        EXPECT_EQ(activation.policy(), ActivationPolicy::regular) << c.name;
    }
    // The feedback window opens at 780 by 710, which leaves the user 40 pixels to shrink it in
    // each direction.
    EXPECT_EQ(windows->feedbackWindow()->content()->minimumSize(), QSize(740, 670));
}

TEST_F(Windows, ShowingAgainReusesTheWindowAndBringsItBack) {
    for (const WindowCase& c : windowCases) {
        c.show(*windows);
        AppWindow* first = c.window(*windows);
        QWidget* view = first->content();
        first->showMinimized();
        // Lets the minimising take effect first, otherwise the check after the second show could
        // pass without anything having been restored.
        test::processPendingEvents();

        c.show(*windows);
        EXPECT_EQ(c.window(*windows), first) << c.name;
        EXPECT_EQ(first->content(), view) << c.name;
        EXPECT_FALSE(first->isMinimized()) << c.name;
        EXPECT_TRUE(first->isVisible()) << c.name;
    }
}

TEST_F(Windows, ClosedWindowsComeBackAsTheyWereExceptTheSupportWindow) {
    windows->presentSettings();
    windows->showAbout();
    windows->showFeedback();
    AppWindow* settings = windows->settingsWindow();
    AppWindow* about = windows->aboutWindow();
    AppWindow* feedbackWindow = windows->feedbackWindow();
    for (AppWindow* window : {settings, about, feedbackWindow}) {
        window->close();
    }
    windows->presentSettings();
    windows->showAbout();
    windows->showFeedback();
    EXPECT_EQ(windows->settingsWindow(), settings);
    EXPECT_EQ(windows->aboutWindow(), about);
    EXPECT_EQ(windows->feedbackWindow(), feedbackWindow);

    windows->showSupport();
    // A QPointer, because this window is going to be deleted: it turns null then, where a raw
    // pointer would dangle.
    const QPointer<AppWindow> firstSupport = windows->supportWindow();
    auto* firstView = qobject_cast<SupportView*>(firstSupport->content());
    ASSERT_NE(firstView, nullptr);
    EXPECT_EQ(firstView->methodID(), "wechat");
    EXPECT_FALSE(firstView->thanking());
    EXPECT_EQ(&firstView->support(), &support);
    firstSupport->close();

    // The report is stored between the two openings. The first view was built without it and does
    // not thank, so the second can differ only if it is built from the current reminder.
    SupportReminderState reported = support.reminder();
    reported.selfReportedSupportAt = QDateTime::currentDateTimeUtc();
    support.setReminder(reported);
    windows->showSupport();
    ASSERT_NE(windows->supportWindow(), firstSupport.data()) << "a closed support window is built anew";
    auto* secondView = qobject_cast<SupportView*>(windows->supportWindow()->content());
    ASSERT_NE(secondView, nullptr);
    EXPECT_EQ(secondView->methodID(), "wechat");
    EXPECT_TRUE(secondView->thanking()) << "thanks when the user reported support";
    // The old window need not vanish at once; its deletion may be deferred to the event loop, so
    // events are run before the pointer is checked.
    test::processPendingEvents();
    EXPECT_TRUE(firstSupport.isNull()) << "the replaced window is deleted";
}

TEST_F(Windows, TheLastOpenWindowToCloseReturnsToTheStatusArea) {
    windows->presentSettings();
    windows->showAbout();
    windows->settingsWindow()->close();
    EXPECT_EQ(activation.policy(), ActivationPolicy::regular) << "the about window is still open";

    windows->aboutWindow()->close();
    EXPECT_EQ(activation.policy(), ActivationPolicy::accessory);

    windows->showFeedback();
    windows->showSupport();
    windows->feedbackWindow()->showMinimized();
    test::processPendingEvents();
    windows->supportWindow()->close();
    EXPECT_EQ(activation.policy(), ActivationPolicy::regular) << "a minimized window counts as open";
    windows->feedbackWindow()->showNormal();
    windows->feedbackWindow()->close();
    EXPECT_EQ(activation.policy(), ActivationPolicy::accessory);
    // Closing the settings, about, support and feedback windows gives four saves, and the feedback
    // view leaving the screen gives the fifth. Minimising the feedback window adds none.
    EXPECT_EQ(feedback.saves, 5)
        << "every close saves the feedback archive, the feedback window's also as its view leaves the screen";
}

TEST_F(Windows, ClosingAnyWindowSavesTheFeedbackArchive) {
    windows->showAbout();
    windows->aboutWindow()->close();
    // Exactly one, since there is no feedback view here to add a second save.
    EXPECT_EQ(feedback.saves, 1) << "also when the feedback window was never opened";
}

TEST_F(Windows, TheFeedbackServiceIsAskedEachTimeTheWindowShows) {
    windows->showFeedback();
    windows->showFeedback();
    EXPECT_EQ(feedback.availabilityChecks, 2) << "also when the window was already open";
    EXPECT_EQ(&qobject_cast<FeedbackView*>(windows->feedbackWindow()->content())->feedback(), &feedback);
}

TEST_F(Windows, ViewCallbacksCloseTheirWindowAndOpenFeedback) {
    windows->showAbout();
    auto* about = qobject_cast<AboutView*>(windows->aboutWindow()->content());
    ASSERT_NE(about, nullptr);
    // The first pair of parentheses fetches the callback from the view, the second runs it, just
    // as pressing the button would.
    about->onFeedback()();
    EXPECT_TRUE(windows->aboutWindow()->isVisible()) << "feedback opens beside the about window";
    ASSERT_NE(windows->feedbackWindow(), nullptr);
    EXPECT_TRUE(windows->feedbackWindow()->isVisible());
    about->onDone()();
    EXPECT_FALSE(windows->aboutWindow()->isVisible());

    // Closed again so that the support view's callback has to bring it back; a window left open
    // would make the later visibility check meaningless.
    windows->feedbackWindow()->close();
    windows->showSupport();
    auto* supportView = qobject_cast<SupportView*>(windows->supportWindow()->content());
    supportView->onFeedback()();
    EXPECT_FALSE(windows->supportWindow()->isVisible());
    EXPECT_TRUE(windows->feedbackWindow()->isVisible());
    // One check for the about view's callback and one for the support view's, so both go through
    // the same path as showing feedback directly.
    EXPECT_EQ(feedback.availabilityChecks, 2);

    windows->showSupport();
    // The view is fetched anew because a closed support window is replaced on the next show, and
    // supportView belongs to the old one.
    qobject_cast<SupportView*>(windows->supportWindow()->content())->onDone()();
    EXPECT_FALSE(windows->supportWindow()->isVisible());
}

TEST_F(Windows, TheAboutWindowOpensFeedbackBesideItselfAndClosesWithEsc) {
    windows->showAbout();
    AppWindow* about = windows->aboutWindow();
    about->activateWindow();
    // Key and shortcut handling depends on the active window, and activation is asynchronous, so
    // the test waits for it before sending input.
    ASSERT_TRUE(QTest::qWaitForWindowActive(about));
    QTest::mouseClick(test::findByAccessibleName<QAbstractButton>(about, QStringLiteral("反馈与建议")),
                      Qt::LeftButton);
    ASSERT_NE(windows->feedbackWindow(), nullptr);
    EXPECT_TRUE(windows->feedbackWindow()->isVisible());
    EXPECT_TRUE(about->isVisible());

    windows->showAbout();
    EXPECT_EQ(windows->aboutWindow(), about) << "one about window";
    EXPECT_EQ(about->contentSize().width(), 380);
    about->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(about));
    QTest::keyClick(about, Qt::Key_Escape);
    // Polls instead of checking at once, so a close that arrives through the event loop is
    // accepted as well.
    EXPECT_TRUE(test::waitUntil([&] { return !about->isVisible(); }));
}

TEST_F(Windows, EveryWindowKeepsTheMainMenusKeysAndClosesWithTheCloseKey) {
    for (const WindowCase& c : windowCases) {
        c.show(*windows);
        AppWindow* window = c.window(*windows);
        ASSERT_NE(window, nullptr) << c.name;
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << c.name;
        // Showing the window has already recorded a dismissal. With the list emptied, the
        // comparison below demands a single quit, which also rules out the shortcut firing twice.
        events.clear();
        QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
        EXPECT_EQ(events, std::vector<std::string>{"quit"}) << c.name;
        // The fixture's menus hold no action for this key, so the window has to answer it by
        // itself. It also leaves each window closed before the next case opens its own.
        QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
        EXPECT_FALSE(window->isVisible()) << c.name;
    }
}

} // namespace
} // namespace corvelle
