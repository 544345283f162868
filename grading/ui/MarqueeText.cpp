// A status line whose text scrolls from right to left, a step per tick of its owner's timer.
#include "MarqueeText.h"

#include <QFontMetrics>
#include <QPainter>

MarqueeText::MarqueeText(QWidget* parent) : QWidget(parent)
{
    setMinimumHeight(fontMetrics().height());
}

void MarqueeText::tick()
{
    const int textWidth = fontMetrics().horizontalAdvance(m_text);
    if (m_x < kStep)
        m_x = width() - textWidth;
    m_x -= kStep;
    update();
}

void MarqueeText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawText(QPoint(m_x, fontMetrics().ascent()), m_text);
}
