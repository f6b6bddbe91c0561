#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace corvelle {

// One section of a grouped settings form: an optional header, its rows on a rounded card with a hairline
// between each two rows shown, and an optional footer. A section without rows shows its header alone.
// Features add their own section to a page (the update and consent sections) by making one of these.
class SettingsFormSection : public QWidget {
    Q_OBJECT

public:
    explicit SettingsFormSection(const std::optional<QString>& header = std::nullopt,
                                 QWidget* parent = nullptr);

    std::optional<QString> header() const;
    QLabel* headerLabel() const { return header_; }
    // The footer label, made on first use.
    QLabel* footer();
    void setFooter(const QString& text);

    // Adds a row to the card, which takes ownership; rows hidden later take their hairline with them.
    void addRow(QWidget* row);
    QWidget* card() const { return card_; }

public Q_SLOTS:
    void refreshColors();

private:
    QVBoxLayout* layout_;
    QLabel* header_ = nullptr;
    QWidget* card_;
    QVBoxLayout* rows_;
    QLabel* footer_ = nullptr;
};

} // namespace corvelle
