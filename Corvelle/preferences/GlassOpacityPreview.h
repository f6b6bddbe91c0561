#pragma once

#include <QWidget>

#include <functional>

class QLabel;

namespace corvelle {

class SettingsActionButton;
class Store;

// The live miniature of the glass wheel beside its caption: the configured style at the configured glass
// opacity on a coloured background, with the slots' icons where the full wheel has them, and a button that
// opens the full-size preview.
class GlassOpacityPreview : public QWidget {
    Q_OBJECT

public:
    static constexpr int height = 104;

    GlassOpacityPreview(Store& store, std::function<void()> preview, QWidget* parent = nullptr);

    QWidget* miniature() const { return miniature_; }
    SettingsActionButton* previewButton() const { return previewButton_; }

public Q_SLOTS:
    void refresh();

private:
    QWidget* miniature_;
    QLabel* title_;
    QLabel* caption_;
    SettingsActionButton* previewButton_;
};

} // namespace corvelle
