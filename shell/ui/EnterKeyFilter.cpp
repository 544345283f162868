// Gives the camera grading window the keyboard focus whenever Enter is pressed anywhere.
#include "EnterKeyFilter.h"

#include "ProgramInfo.h"
#include "WindowLookup.h"

#include <QKeyEvent>
#include <QWidget>

bool EnterKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Key events reach the application filter once per widget they propagate through; react to the first.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QString caption = QString::fromUtf8(qmk::kCameraGradingCaption.data(),
                                                      static_cast<qsizetype>(qmk::kCameraGradingCaption.size()));
            if (QWidget* camera = qmk::FindTopLevelWindow(caption)) {
                camera->activateWindow();
                camera->setFocus(Qt::OtherFocusReason);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
