// A label that acts as a link: blue, underlined, a hand pointer, and a click signal.
#pragma once

#include <QLabel>

namespace vkt {

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace vkt
