#pragma once

#include "kit/Binding.h"
#include "settings/SettingsSection.h"

#include <QWidget>

#include <array>
#include <memory>
#include <optional>

namespace corvelle {

class SectionItem;

namespace kit {
class AnimatedValue;
}

// The main window's page switcher: one text button with its symbol per section, the selected one in the
// strongest ink and marked by a short accent bar that slides to the other button when the selection changes
// (and jumps there under reduce motion).
class SettingsSectionPicker : public QWidget {
    Q_OBJECT

public:
    explicit SettingsSectionPicker(Binding<SettingsSection> selection, QWidget* parent = nullptr);
    ~SettingsSectionPicker() override;

    std::optional<SettingsSection> hovered() const { return hovered_; }
    // The section whose button shows the keyboard-focus ring.
    std::optional<SettingsSection> focused() const;
    // The accent bar under the selected section.
    QWidget* selectionBar() const { return bar_; }
    // The bar's place under `section`'s button.
    QRect barGeometry(SettingsSection section) const;

public Q_SLOTS:
    // Re-reads the selection after the caller changed it.
    void refresh();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class SectionItem;

    void choose(SettingsSection section);
    void hoverEntered(SettingsSection section);
    void hoverLeft(SettingsSection section);
    void moveBar(bool animated);
    void followItems();
    void updateAll();

    Binding<SettingsSection> selection_;
    std::array<SectionItem*, SettingsSection::allCases().size()> items_{};
    std::optional<SettingsSection> hovered_;
    QWidget* bar_;
    std::unique_ptr<kit::AnimatedValue> barPosition_;
    QRect barFrom_;
    QRect barTo_;
};

} // namespace corvelle
