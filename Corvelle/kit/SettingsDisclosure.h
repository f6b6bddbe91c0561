#pragma once

#include "kit/Binding.h"

#include <QString>
#include <QWidget>

#include <optional>

class QAbstractButton;

namespace corvelle {

class DisclosureHeader;

// An expandable settings row: a full-width header (optional symbol, title, optional summary, chevron) that
// shows or hides its content when clicked. The expansion state is the caller's binding when one is given,
// else the row's own state, which starts collapsed. While `canToggle` is false the header is disabled, but
// the row still follows the caller's binding.
class SettingsDisclosure : public QWidget {
    Q_OBJECT

public:
    // The row takes ownership of `content`.
    SettingsDisclosure(const QString& title, const std::optional<QString>& summary,
                       const std::optional<QString>& systemImage, bool canToggle,
                       std::optional<Binding<bool>> expansion, QWidget* content, QWidget* parent = nullptr);
    ~SettingsDisclosure() override;

    QString title() const { return title_; }
    std::optional<QString> summary() const { return summary_; }
    void setSummary(const std::optional<QString>& summary);
    bool canToggle() const { return canToggle_; }
    void setCanToggle(bool canToggle);

    bool isExpanded() const;
    QAbstractButton* header() const;
    QWidget* content() const { return content_; }

    // "已展开" or "已收起", then "，" and the summary when there is one.
    QString accessibilityValue() const;

public Q_SLOTS:
    // Re-reads the caller's expansion binding after the caller changed it.
    void refresh();

private:
    friend class DisclosureHeader;

    void toggle();

    QString title_;
    std::optional<QString> summary_;
    std::optional<QString> systemImage_;
    bool canToggle_;
    std::optional<Binding<bool>> expansion_;
    bool localExpansion_ = false;
    DisclosureHeader* header_;
    QWidget* contentFrame_;
    QWidget* content_;
};

} // namespace corvelle
