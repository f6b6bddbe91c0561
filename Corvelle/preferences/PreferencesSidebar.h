#pragma once

#include "kit/Binding.h"
#include "settings/PreferencesSection.h"

#include <QAbstractButton>
#include <QWidget>

#include <array>

namespace corvelle {

class PreferencesSidebarRow;

// The preferences sheet's column of sections: one row per section with its symbol, title and subtitle, the
// chosen one tinted in the accent colour with a frame. Rows can be locked (while a recorder captures keys).
class PreferencesSidebar : public QWidget {
    Q_OBJECT

public:
    static constexpr int width = 180;

    explicit PreferencesSidebar(Binding<PreferencesSection> selection, QWidget* parent = nullptr);

    PreferencesSidebarRow* row(PreferencesSection section) const;
    void setRowsEnabled(bool enabled);

public Q_SLOTS:
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend class PreferencesSidebarRow;

    Binding<PreferencesSection> selection_;
    std::array<PreferencesSidebarRow*, PreferencesSection::allCases().size()> rows_{};
};

class PreferencesSidebarRow : public QAbstractButton {
    Q_OBJECT

public:
    PreferencesSidebarRow(PreferencesSidebar* sidebar, PreferencesSection section);

    PreferencesSection section() const { return section_; }
    bool isSelected() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;
    void nextCheckState() override {}

private:
    PreferencesSidebar* sidebar_;
    PreferencesSection section_;
};

} // namespace corvelle
