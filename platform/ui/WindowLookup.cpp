// Finding a top-level window by its exact caption.
#include "WindowLookup.h"

#include <QApplication>
#include <QWidget>

namespace qmk {

QWidget* FindTopLevelWindow(const QString& title)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle() == title)
            return widget;
    }
    return nullptr;
}

} // namespace qmk
