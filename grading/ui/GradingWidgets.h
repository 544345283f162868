// Small builders for the controls of the grading windows: every control is named by its id.
#pragma once

#include "ReportList.h"

#include "WidgetIds.h"

#include <QComboBox>
#include <QSlider>
#include <QString>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>


using qmk::Q;
using qmk::WithId;

QComboBox* Combo(int id, std::initializer_list<const char*> items, int selected, QWidget* parent);
QSlider* Slider(int id, int min, int max, int position, QWidget* parent);
// Whole rows selected, grid lines, nothing editable.
template <class List = ReportList>
List* MakeList(int id, QWidget* parent)
{
    auto* list = WithId(new List(parent), id);
    list->setShowGrid(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return list;
}
void SetColumns(ReportList* list, const std::vector<std::pair<QString, int>>& columns);
