#pragma once

#include <QWidget>

namespace corvelle {

// A rounded plate in the card fill of the scheme in force, outlined by a hairline; its content is laid out
// on it.
class CardPlate : public QWidget {
    Q_OBJECT

public:
    explicit CardPlate(qreal cornerRadius, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal cornerRadius_;
};

} // namespace corvelle
