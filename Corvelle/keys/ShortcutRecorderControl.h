#pragma once

#include <QAbstractButton>
#include <QList>
#include <QRectF>
#include <QStringList>

#include <optional>

namespace corvelle {

// The drawing of both recorder buttons: a row of keycaps for the chord that is set, a single-key button for
// the cancel key, or a framed prompt with the title while recording or when nothing is set. It highlights
// itself under the pointer and never handles keys; its subclasses do.
class ShortcutRecorderControl : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QString symbolName READ symbolName CONSTANT)
    Q_PROPERTY(QString editSymbolName READ editSymbolName CONSTANT)

public:
    // Where the keycap group puts its parts for some labels in some bounds.
    struct KeycapGroupLayout {
        QRectF frame;
        QList<QRectF> keycaps;
        // Keycaps, their gaps and their font shrink together by this factor when space is short.
        double scale = 1;
        std::optional<QRectF> editIcon;
    };

    explicit ShortcutRecorderControl(QWidget* parent = nullptr);

    bool isRecordingShortcut() const { return isRecordingShortcut_; }
    void setRecordingShortcut(bool recording);
    const QStringList& keycapLabels() const { return keycapLabels_; }
    void setKeycapLabels(const QStringList& labels);
    // The last keycap is drawn as the main key.
    bool emphasizesLastKey() const { return emphasizesLastKey_; }
    void setEmphasizesLastKey(bool emphasizes);
    // The keycap group takes only the width it needs, at the right edge.
    bool compactKeycaps() const { return compactKeycaps_; }
    void setCompactKeycaps(bool compact);
    // The single-key button instead of the keycap group.
    bool singleKeyAppearance() const { return singleKeyAppearance_; }
    void setSingleKeyAppearance(bool single);
    bool hovering() const { return hovering_; }
    // The symbol beside the prompt's title, and the edit symbol of the keycap group.
    static QString symbolName() { return QStringLiteral("keyboard"); }
    static QString editSymbolName() { return QStringLiteral("pencil"); }

    // The width a single-key button needs for a key label, 120 to 220 points.
    static double singleKeyWidth(const QString& label);
    static KeycapGroupLayout keycapGroupLayout(const QStringList& labels, const QRectF& bounds, bool compact);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Colors;

    void drawPrompt(QPainter& painter) const;
    void drawKeyLabel(QPainter& painter, const Colors& colors) const;
    void drawSingleKey(QPainter& painter) const;
    void drawKeycapGroup(QPainter& painter) const;

    bool isRecordingShortcut_ = false;
    QStringList keycapLabels_;
    bool emphasizesLastKey_ = false;
    bool compactKeycaps_ = false;
    bool singleKeyAppearance_ = false;
    bool hovering_ = false;
};

} // namespace corvelle
