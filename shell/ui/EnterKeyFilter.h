// Gives the camera grading window the keyboard focus whenever Enter is pressed anywhere.
#pragma once

#include <QObject>

class EnterKeyFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    // Never consumes the key: it is processed as usual afterwards.
    bool eventFilter(QObject* watched, QEvent* event) override;
};
