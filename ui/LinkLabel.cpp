/*
 * Letting go of the left button inside the label's rectangle emits clicked(); dragging off it
 * first cancels the click, and QLabel still gets every release.
 */
#include "ui/LinkLabel.h"

#include <QMouseEvent>

namespace vkt {

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Q_EMIT clicked();
    QLabel::mouseReleaseEvent(event);
}

}  // namespace vkt
