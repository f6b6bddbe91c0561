#pragma once

#include <QWidget>

namespace corvelle {

// A rule one pixel high across its width, in the hairline colour of the scheme in force.
class Hairline : public QWidget {
    Q_OBJECT

public:
    explicit Hairline(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace corvelle
