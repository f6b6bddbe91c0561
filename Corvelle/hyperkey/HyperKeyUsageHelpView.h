#pragma once

#include <QWidget>

class QLabel;

namespace corvelle {

class SettingsDisclosure;
class Store;

// Troubleshooting hints for the hyper key, folded into one expandable row.
class HyperKeyUsageHelpView : public QWidget {
    Q_OBJECT

public:
    explicit HyperKeyUsageHelpView(Store& store, QWidget* parent = nullptr);

    SettingsDisclosure* disclosure() const { return disclosure_; }
    // The titles of the hints shown, top to bottom.
    QStringList shownTitles() const;

public Q_SLOTS:
    void refresh();

private:
    Store& store_;
    SettingsDisclosure* disclosure_;
    QList<QWidget*> items_;
    QWidget* f18Item_;
};

} // namespace corvelle
