// The main window's view: the background picture stretched over the screen.
#pragma once

#include <QWidget>

class CQMKView : public QWidget {
    Q_OBJECT
public:
    explicit CQMKView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
