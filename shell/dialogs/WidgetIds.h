// Naming controls by their id, and UTF-8 text as a QString: the two helpers every window uses.
#pragma once

#include <QString>
#include <QWidget>

#include <string_view>

namespace qmk {

// The widget, its object name set to its control id in decimal, so tests and lookups find it.
template <class Widget>
Widget* WithId(Widget* widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

// UTF-8 text of the headless cores as a QString.
inline QString Q(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace qmk
