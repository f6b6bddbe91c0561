/*
 * Runs a sheet from first show to close. Outcomes go through finish() and cancels through
 * reject(), and both close by way of done(), which marks the sheet finished and stops its work
 * before the dialog hides. Neither flag is reset, so a sheet serves a single run.
 */
#include "kit/Sheet.h"

#include "kit/SheetPalette.h"
#include "kit/UiEnvironment.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

namespace corvelle {

Sheet::Sheet(const QString& title, QSize size, QWidget* parent) : QDialog(parent) {
    setWindowTitle(title);
    setFixedSize(size);
    setWindowModality(Qt::WindowModal);
}

// recolor() calls the pure virtual applyColors(), so this cannot run from the base constructor.
void Sheet::followColorScheme() {
    connect(&UiEnvironment::shared(), &UiEnvironment::changed, this, &Sheet::recolor);
    recolor();
}

void Sheet::recolor() {
    const UiColors colors = UiEnvironment::shared().colors();
    setPalette(sheetPalette(palette(), colors, UiEnvironment::shared().colorScheme()));
    applyColors(colors);
    update();
}

void Sheet::finish(const std::function<void()>& report) {
    if (finished_) {
        return;
    }
    // Set before reporting, so a report that leads back here is ignored. The report may also
    // delete the sheet, hence the guarded pointer.
    finished_ = true;
    const QPointer<Sheet> self(this);
    report();
    if (self) {
        accept();
    }
}

void Sheet::done(int result) {
    // A closed sheet reports nothing more.
    finished_ = true;
    stop();
    QDialog::done(result);
}

void Sheet::setDismissRequest(std::function<bool()> request) {
    dismissRequest_ = std::move(request);
}

void Sheet::reject() {
    if (dismissRequest_) {
        const QPointer<Sheet> self(this);
        const bool agreed = dismissRequest_();
        // The request may itself have deleted or closed the sheet, and then there is nothing left
        // to reject.
        if (!self || !agreed || !isVisible()) {
            return;
        }
    }
    QDialog::reject();
}

void Sheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), UiEnvironment::shared().colors().windowBackground);
}

void Sheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!started_) {
        started_ = true;
        start();
    }
}

void Sheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        confirm();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace corvelle
