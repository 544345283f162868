// A pair of up and down arrows beside an edit, as a spin control beside its buddy edit.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

class UpDownButtons : public QWidget {
    Q_OBJECT
public:
    explicit UpDownButtons(QWidget* parent = nullptr);

    // Each arrow steps the number the buddy shows by one and keeps it within [min, max]. Without a
    // buddy the arrows only emit their signals and the owner decides what a step does.
    void setBuddy(QLineEdit* buddy, int min, int max);
    // Shows a position in the buddy, brought into [min, max] as a spin control shows it.
    void setPosition(int position);

    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

signals:
    void upClicked();
    void downClicked();

private:
    void step(int delta);

    QToolButton* m_up;
    QToolButton* m_down;
    QLineEdit* m_buddy = nullptr;
    int m_min = 0;
    int m_max = 0;
};
