/*
 * Declares a page that works on a PreferencesModel owned elsewhere and reports no edits of its
 * own: they go straight to the model. The widgets are created in the constructor and stay the same
 * objects afterwards, so the pointers from the accessors hold for the life of the page.
 */
#pragma once

#include <QWidget>

class QLabel;

namespace corvelle {

// Forward declarations are enough, as the header uses these types only through pointers and
// references.
class GlassOpacityPreview;
class PreferencesModel;
class SettingsActionButton;
class SettingsSegmentedControl;
class SettingsSlider;
class SettingsToggle;
class WheelStyleCards;

// The wheel-appearance section: the six styles with the chosen one's description and the preview button,
// then the colour mode, the liquid-glass switch and, while glass is on, its opacity with a live miniature.
class AppearanceSettingsPage : public QWidget {
    Q_OBJECT

public:
    // The page keeps a reference to the model, so the model must outlive it.
    explicit AppearanceSettingsPage(PreferencesModel& model, QWidget* parent = nullptr);

    WheelStyleCards* styleCards() const { return styleCards_; }
    QLabel* styleDescription() const { return description_; }
    SettingsActionButton* previewButton() const { return previewButton_; }
    SettingsSegmentedControl* colorModeControl() const { return colorMode_; }
    SettingsToggle* glassToggle() const { return glassToggle_; }
    QWidget* opacityRow() const { return opacityRow_; }
    SettingsSlider* opacitySlider() const { return opacitySlider_; }
    QLabel* opacityValue() const { return opacityValue_; }
    SettingsActionButton* opacityReset() const { return opacityReset_; }
    QWidget* previewBlock() const { return previewBlock_; }
    QLabel* previewNote() const { return previewNote_; }
    GlassOpacityPreview* glassPreview() const { return glassPreview_; }

public Q_SLOTS:
    void refresh();

private:
    // Each builder also fills in members that refresh needs, so both belong to construction.
    QWidget* makeGlassRow();
    QWidget* makeOpacityRow();

    PreferencesModel& model_;
    // These pointers have no initial value; the constructor must set each one before refresh reads
    // it.
    WheelStyleCards* styleCards_;
    QLabel* description_;
    SettingsActionButton* previewButton_;
    QLabel* colorModeTitle_;
    SettingsSegmentedControl* colorMode_;
    QLabel* glassTitle_;
    QLabel* glassCaption_;
    SettingsToggle* glassToggle_;
    QWidget* opacityRow_;
    QLabel* opacityTitle_;
    SettingsSlider* opacitySlider_;
    QLabel* opacityValue_;
    SettingsActionButton* opacityReset_;
    QWidget* previewBlock_;
    QLabel* previewNote_;
    GlassOpacityPreview* glassPreview_;
};

} // namespace corvelle
