#pragma once

#include <QFrame>
#include <QPointer>

#include <functional>

namespace corvelle {

// The main window's help popover: a popup under its anchor, holding content made afresh each time it opens
// or is refreshed. A click outside or Esc closes it, like any popup.
class HelpPopover : public QFrame {
    Q_OBJECT

public:
    using MakeContent = std::function<QWidget*(QWidget* parent)>;

    HelpPopover(MakeContent makeContent, QWidget* parent);

    // Opens it centred under `anchor`, kept on the anchor's screen.
    void popUp(QWidget* anchor);
    // Replaces the content while it is open.
    void refresh();
    QWidget* content() const { return content_; }

Q_SIGNALS:
    // It closed, however it was closed.
    void dismissed();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void replaceContent();

    MakeContent makeContent_;
    QPointer<QWidget> content_;
};

} // namespace corvelle
