/*
 * Pins the exact texts that SuperKeyGuideContent gives for a hyper key configuration, a review
 * flag and the system's major version. hyperKey() builds the configuration, make() turns it into a
 * value, and the tests compare the fields of that value. The functions for symbols, authorization
 * titles and recheck results are static and are also called without a configuration. The expected
 * strings are literals, so a change of wording in the content has to be made here as well.
 */
#include "QtPrinters.h"
#include "guides/SuperKeyGuideContent.h"

#include <gtest/gtest.h>

using namespace corvelle;

namespace {

// Sets only what the texts under test vary with; enabled and includesShift keep the defaults of
// HyperKeyConfiguration. A test that names just the source gets the plain key trigger with the
// double tap on.
HyperKeyConfiguration hyperKey(HyperKeySource source, HyperWheelTrigger trigger = HyperWheelTrigger::key,
                               bool doubleTap = true) {
    HyperKeyConfiguration configuration;
    configuration.source = std::move(source);
    configuration.wheelTrigger = trigger;
    configuration.doubleTapOriginalKey = doubleTap;
    return configuration;
}

} // namespace

TEST(SuperKeyGuideContent, TheKeycapShowsTheSourcesSymbolAndName) {
    // Code 57 gives the same name whether it comes from the preset or carries the label 大写锁定, so
    // its label is ignored. Code 10 has the general keyboard symbol and is shown under its stored
    // label, § 键.
    const struct {
        HyperKeySource source;
        QString symbol;
        QString name;
    } cases[] = {
        {HyperKeySource::rightCommand(), QStringLiteral("command"), QStringLiteral("右 Super")},
        {HyperKeySource::capsLock(), QStringLiteral("capslock"), QStringLiteral("caps lock")},
        // Whatever its stored label, Caps Lock is named in lower case.
        {{57, QStringLiteral("大写锁定")}, QStringLiteral("capslock"), QStringLiteral("caps lock")},
        {HyperKeySource::rightOption(), QStringLiteral("option"), QStringLiteral("右 Alt")},
        {HyperKeySource::rightControl(), QStringLiteral("control"), QStringLiteral("右 Ctrl")},
        {HyperKeySource::f18(), QStringLiteral("keyboard"), QStringLiteral("F18")},
        {{10, QStringLiteral("§ 键")}, QStringLiteral("keyboard"), QStringLiteral("§ 键")},
    };
    for (const auto& c : cases) {
        const SuperKeyGuideContent content = SuperKeyGuideContent::make(hyperKey(c.source), false, 26);
        EXPECT_EQ(content.keycapSymbol, c.symbol) << c.source.code;
        // This function gets the code alone, so a symbol cannot depend on a label. Asking it
        // beside make() holds both ways to the same answer.
        EXPECT_EQ(SuperKeyGuideContent::sourceSymbol(c.source.code), c.symbol) << c.source.code;
        EXPECT_EQ(content.keycapName, c.name) << c.source.code;
    }
}

TEST(SuperKeyGuideContent, TheIntroductionChangesInReview) {
    // One configuration serves both calls, so only the review flag can account for the different
    // texts. The guide's body names the chosen key, the review's body does not.
    const HyperKeyConfiguration configuration = hyperKey(HyperKeySource::rightCommand());
    const SuperKeyGuideContent guide = SuperKeyGuideContent::make(configuration, false, 26);
    EXPECT_EQ(guide.introductionTitle, QStringLiteral("开启超级键"));
    EXPECT_EQ(guide.introductionBody,
              QStringLiteral("用 右 Super 代替复杂组合。\n减少快捷键冲突，操作更顺手。"));
    const SuperKeyGuideContent review = SuperKeyGuideContent::make(configuration, true, 26);
    EXPECT_EQ(review.introductionTitle, QStringLiteral("超级键使用引导"));
    EXPECT_EQ(review.introductionBody, QStringLiteral("按当前设置了解超级键。\n查看或关闭不会更改配置。"));
}

TEST(SuperKeyGuideContent, TheLastTopicFollowsTheTriggerAndTheDoubleTap) {
    // The topic is the same question in both cases. With the double tap on, the second paragraph
    // explains it; with it off, the paragraph tells how to turn it on.
    const struct {
        HyperWheelTrigger trigger;
        bool doubleTap;
        QString triggerParagraph;
        QString keyFunctionParagraph;
    } cases[] = {
        {HyperWheelTrigger::key, true,
         QStringLiteral("按住 右 Alt 呼出轮盘，鼠标或方向键选择，松开即可执行。"),
         QStringLiteral("连按两下 右 Alt，可触发这个按键原本的功能；具体作用由系统处理。")},
        {HyperWheelTrigger::keyAndSpace, false,
         QStringLiteral("按住 右 Alt，轻按空格呼出轮盘，选择后松开超级键执行。"),
         QStringLiteral("需要按键原本的功能时，可开启“连按两下，触发按键原功能”，或从菜单栏停用超级键。")},
    };
    for (const auto& c : cases) {
        const SuperKeyGuideContent content = SuperKeyGuideContent::make(
            hyperKey(HyperKeySource::rightOption(), c.trigger, c.doubleTap), false, 26);
        EXPECT_EQ(content.keyFunctionTopic, QStringLiteral("右 Alt 原来的功能怎么办？"));
        EXPECT_EQ(content.triggerParagraph, c.triggerParagraph);
        EXPECT_EQ(content.keyFunctionParagraph, c.keyFunctionParagraph);
    }
}

TEST(SuperKeyGuideContent, ThePaneIsNamedForTheSystemsMajorVersion) {
    // The two versions lie on either side of the change of name: 26 still gives the old pane, 27
    // the new one.
    const struct {
        int major;
        QString pane;
    } cases[] = {{26, QStringLiteral("辅助功能")}, {27, QStringLiteral("设备控制和数据访问")}};
    for (const auto& c : cases) {
        const SuperKeyGuideContent content =
            SuperKeyGuideContent::make(hyperKey(HyperKeySource::capsLock()), false, c.major);
        EXPECT_EQ(content.paneName, c.pane) << c.major;
        // Built from c.pane, so the label has to name the same pane as paneName.
        EXPECT_EQ(content.miniatureLabel, QStringLiteral("系统授权列表局部示意：在") + c.pane +
                                              QStringLiteral("中开启 Corvelle 右侧的开关"));
    }
}

TEST(SuperKeyGuideContent, TrustStatesHaveTheirTexts) {
    EXPECT_EQ(SuperKeyGuideContent::authorizationTitle(true), QStringLiteral("系统授权已完成"));
    EXPECT_EQ(SuperKeyGuideContent::authorizationTitle(false), QStringLiteral("超级键需要系统授权"));
    EXPECT_EQ(SuperKeyGuideContent::recheckResult(true),
              QStringLiteral("已检测到授权。返回后即可开启超级键。"));
    EXPECT_EQ(SuperKeyGuideContent::recheckResult(false),
              QStringLiteral("尚未检测到当前应用的授权。请确认系统设置中已开启 Corvelle。"));
}
