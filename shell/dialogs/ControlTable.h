// Windows laid out from a table: each row names a control's id, its kind, its text and its place in
// the client area.
#pragma once

#include "WidgetIds.h"

#include <QRect>

namespace qmk {

template <typename Kind>
struct ControlPlacement {
    int id;
    Kind kind;
    const char* text;
    QRect rect;
};

// Creates the row's control on `client` through `create(kind, text, client)`, named by its id and
// placed at its rectangle.
template <typename Kind, typename Create>
QWidget* PlaceControl(const ControlPlacement<Kind>& row, QWidget* client, Create create)
{
    QWidget* control = WithId(create(row.kind, Q(row.text), client), row.id);
    control->setGeometry(row.rect);
    return control;
}

} // namespace qmk
