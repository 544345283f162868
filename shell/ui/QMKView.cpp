// The main window's view: the background picture stretched over the screen.
#include "QMKView.h"

#include "QMKApp.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>

CQMKView::CQMKView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CQMKView"));
    setAutoFillBackground(true);
}

void CQMKView::paintEvent(QPaintEvent*)
{
    // Loaded at every paint, so a picture changed on disk shows at once; a missing one leaves the view blank.
    const QImage picture(QString::fromStdString(theApp().m_strBackGroundPic));
    if (picture.isNull())
        return;
    const QScreen* screen = QApplication::primaryScreen();
    const QSize area = screen ? screen->size() : size();
    QPainter painter(this);
    painter.drawImage(QRect(QPoint(0, 0), area), picture);
}
