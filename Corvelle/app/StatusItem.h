#pragma once

#include <QIcon>
#include <QImage>
#include <QObject>
#include <QString>

class QMenu;
class QSystemTrayIcon;

namespace corvelle {

// The program's item in the desktop's status area, with its menu. Both exist also where the desktop has no
// tray, so the menu can still be opened and read. The image is a template: only its shape counts, drawn in
// the colour of text.
class StatusItem : public QObject {
    Q_OBJECT

public:
    enum class Length { square, variable };

    explicit StatusItem(QObject* parent = nullptr);
    ~StatusItem() override;

    QMenu* menu() const { return menu_; }

    const QImage& image() const { return image_; }
    void setImage(const QImage& templateImage);
    // Shown after the image while the length is variable.
    QString title() const { return title_; }
    void setTitle(const QString& title);
    Length length() const { return length_; }
    void setLength(Length length);
    // Plain text.
    QString toolTip() const { return toolTip_; }
    void setToolTip(const QString& toolTip);

    void show();
    bool isShown() const { return shown_; }
    // The icon as the tray draws it: the tinted image, followed by the title when the length is variable.
    QIcon trayIcon() const;

    // Opens the menu at a point of the screen, as a click on the item does.
    void popUpMenu(const QPoint& position);

    // Loads an SVG template image at the item's size; a null image when it cannot be read.
    static QImage loadTemplateImage(const QString& path);
    // The side of the square item, in device-independent pixels.
    static constexpr int imageSize = 18;

private:
    void updateTray();

    QMenu* menu_;
    QSystemTrayIcon* tray_;
    QImage image_;
    QString title_;
    Length length_ = Length::square;
    QString toolTip_;
    bool shown_ = false;
};

} // namespace corvelle
