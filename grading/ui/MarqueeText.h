// A status line whose text scrolls from right to left, a step per tick of its owner's timer.
#pragma once

#include <QString>
#include <QWidget>

class MarqueeText : public QWidget {
    Q_OBJECT

public:
    static constexpr int kStep = 3;

    explicit MarqueeText(QWidget* parent = nullptr);

    void setText(const QString& text) { m_text = text; }
    const QString& text() const { return m_text; }
    // Moves the text one step left; once its left end has passed the step it starts again
    // right-aligned. A text wider than the line thus stays with its right end a step inside.
    void tick();
    int textX() const { return m_x; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    int m_x = 0;
};
