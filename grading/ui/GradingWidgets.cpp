// Small builders for the controls of the grading windows: every control is named by its id.
#include "GradingWidgets.h"

#include <QTableWidgetItem>

// Items are decoded as UTF-8 and the selection is set after all items are added. Example:
// Combo(1281, {four items}, 3, parent) starts on the fourth item.
QComboBox* Combo(int id, std::initializer_list<const char*> items, int selected, QWidget* parent)
{
    auto* combo = WithId(new QComboBox(parent), id);
    for (const char* item : items)
        combo->addItem(QString::fromUtf8(item));
    combo->setCurrentIndex(selected);
    return combo;
}

QSlider* Slider(int id, int min, int max, int position, QWidget* parent)
{
    // The object name comes from `id` through WithId.
    auto* slider = WithId(new QSlider(Qt::Horizontal, parent), id);
    // The range is set before the value, so `position` is clamped into [min, max] rather than the
    // default 0..99. For example, -5..5 at 0 starts centred.
    slider->setRange(min, max);
    slider->setTickInterval(1);
    slider->setValue(position);
    return slider;
}

void SetColumns(ReportList* list, const std::vector<std::pair<QString, int>>& columns)
{
    // The column count is set first so that every index below exists. A shorter list of columns
    // removes the extra ones.
    list->setColumnCount(static_cast<int>(columns.size()));
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        list->setHorizontalHeaderItem(c, new QTableWidgetItem(columns[c].first));
        // The second member of each pair is the column width in pixels.
        list->setColumnWidth(c, columns[c].second);
    }
}
