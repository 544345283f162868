// The controls of the report window, laid out from a table of id, kind, text and place.
#pragma once

#include <QSize>

#include <vector>

class QWidget;

namespace qmk {

inline constexpr QSize kReportClientSize(880, 600);

// Creates every control on `client`, each named by its id and placed at its rectangle; frames first,
// so that the controls inside them are drawn above them.
void CreateReportControls(QWidget* client);

// The controls the resize scheme moves, in its order.
std::vector<int> ReportResizedControls();

} // namespace qmk
