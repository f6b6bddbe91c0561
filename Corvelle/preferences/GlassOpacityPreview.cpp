/*
 * Paints a small wheel from the store's current configuration, next to a caption and a button that
 * runs the caller's callback. The miniature caches nothing: its paint event reads the
 * configuration, the icons and the environment anew. A change in the store or the environment
 * therefore only has to reach refresh(), which recolours the labels and asks for a repaint.
 */
#include "preferences/GlassOpacityPreview.h"

#include "kit/IconFit.h"
#include "kit/SettingsActionButton.h"
#include "kit/SettingsKit.h"
#include "kit/SettingsText.h"
#include "kit/SymbolIcon.h"
#include "kit/UiEnvironment.h"
#include "preferences/PreferencesText.h"
#include "store/Store.h"
#include "wheel/WheelBackdrop.h"
#include "wheel/WheelLayout.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace corvelle {

namespace {

// Shares its height of 104 with the whole widget, so the miniature fills the row from top to
// bottom.
constexpr QSize miniatureSize(116, GlassOpacityPreview::height);
constexpr qreal miniatureRadius = 12;
// A distance of 100 on the full wheel becomes 18 here.
constexpr qreal wheelScale = 0.18;
constexpr qreal iconSide = 10;

// The miniature itself; it only repeats what the slider says.
class Miniature : public QWidget {
public:
    // Keeps a reference, so the store must outlive the widget.
    Miniature(Store& store, QWidget* parent) : QWidget(parent), store_(store) { setFixedSize(miniatureSize); }

protected:
    void paintEvent(QPaintEvent*) override {
        const UiEnvironment& environment = UiEnvironment::shared();
        const Configuration& config = store_.config();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Set before save(), so the clip is still in force after restore() and the icons are cut
        // at the rounded corners too.
        painter.setClipPath(kit::roundedRect(rect(), miniatureRadius));
        QLinearGradient background(0, 0, width(), height());
        background.setColorAt(0, QColor::fromRgbF(0.52f, 0.70f, 0.65f));
        background.setColorAt(1, QColor::fromRgbF(0.76f, 0.79f, 0.88f));
        painter.fillRect(rect(), background);

        // QRect::center() works in whole pixels and would give (57, 51) for 116 by 104; the QRectF
        // centre is exactly (58, 52).
        const QPointF centre = QRectF(rect()).center();
        painter.save();
        // The last transform applies to a point first: move the wheel's centre to the origin,
        // scale, then move to the miniature's centre. A point 100 to the right of the wheel's
        // centre becomes (18, 0) and lands at (76, 52).
        painter.translate(centre);
        painter.scale(wheelScale, wheelScale);
        painter.translate(-WheelLayout::center());
        WheelBackdrop{.style = config.wheelStyle,
                      .liquidGlass = true,
                      .glassOpacity = config.glassOpacity,
                      .selection = std::nullopt,
                      .colorScheme = environment.colorScheme(),
                      .reduceTransparency = environment.reduceTransparency()}
            .paint(painter);
        // Icon offsets and sizes are in the miniature's own pixels. Under the wheel's scale a 10
        // pixel icon would shrink to 1.8.
        painter.restore();

        const QColor tint = environment.colors().accent;
        for (const Direction direction : Direction::allCases()) {
            const QPointF at = centre + PreferencesText::miniatureIconOffset(direction);
            // Centres the square on the point: (58, 20) gives a frame from (53, 15) to (63, 25).
            const QRectF frame(at.x() - iconSide / 2, at.y() - iconSide / 2, iconSide, iconSide);
            // The slots need an entry for each direction's raw value, as at() offers no fallback.
            const LaunchItemIcon icon = store_.icon(config.slots.at(direction.rawValue()));
            if (icon.symbolName) {
                SymbolIcon::paint(painter, frame, *icon.symbolName, tint);
            } else {
                paintIconToFit(painter, icon.image, frame);
            }
        }
    }

private:
    Store& store_;
};

} // namespace

GlassOpacityPreview::GlassOpacityPreview(Store& store, std::function<void()> preview, QWidget* parent)
    : QWidget(parent) {
    setFixedHeight(height);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    miniature_ = new Miniature(store, this);
    row->addWidget(miniature_, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(8);
    title_ = settingsLabel(QStringLiteral("材质预览"), 12, QFont::Medium, false, this);
    texts->addWidget(title_);
    caption_ = settingsLabel(QStringLiteral("调节滑块，实时查看通透程度。"), 12, QFont::Normal, false, this);
    texts->addWidget(caption_);
    previewButton_ = new SettingsActionButton(
        QStringLiteral("查看完整轮盘"),
        {SettingsActionButtonStyle::Tone::secondary, SettingsActionButtonStyle::Size::compact}, this);
    // The callback moves into the handler, which keeps it for the life of the connection. It is
    // called unchecked, so it must not be empty.
    connect(previewButton_, &QAbstractButton::clicked, this, [preview = std::move(preview)] { preview(); });
    texts->addWidget(previewButton_, 0, Qt::AlignLeft);
    row->addLayout(texts);
    row->addStretch(1);

    connect(&store, &Store::configChanged, this, &GlassOpacityPreview::refresh);
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, &GlassOpacityPreview::refresh);
    refresh();
}

void GlassOpacityPreview::refresh() {
    const UiColors colors = UiEnvironment::shared().colors();
    setTextColor(title_, colors.primaryText);
    setTextColor(caption_, colors.secondaryText);
    // Only schedules a repaint; several requests before the next paint event are merged into one.
    miniature_->update();
}

} // namespace corvelle
