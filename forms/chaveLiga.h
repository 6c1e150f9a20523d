#pragma once

#include <QAbstractButton>

namespace mirvane {

// On/off slider: a checkable button drawn with the switch pictures of the 24-pixel list.
class ChaveLiga : public QAbstractButton {
    Q_OBJECT
public:
    explicit ChaveLiga(QWidget* pai = nullptr);
    QSize sizeHint() const override { return {52, 18}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
};

} // namespace mirvane
