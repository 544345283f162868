// Finding a window's controls by their id and reading or clicking them, for the window tests.
#pragma once

#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

#include <gtest/gtest.h>

// Looks up a descendant whose object name is the id in decimal, so id 1297 finds the widget named
// "1297"; a miss records a test failure naming the id and returns null.
template <class Widget = QWidget>
Widget* Child(const QWidget& parent, int id)
{
    Widget* child = parent.findChild<Widget*>(QString::number(id));
    EXPECT_NE(child, nullptr) << id;
    return child;
}

inline void ClickButton(const QWidget& window, int id)
{
    Child<QPushButton>(window, id)->click();
}

inline QString Cell(const QWidget& window, int listId, int row, int column)
{
    const QTableWidgetItem* item = Child<QTableWidget>(window, listId)->item(row, column);
    // A cell or header without an item reads as empty text.
    return item ? item->text() : QString();
}

inline QString Header(const QWidget& window, int listId, int column)
{
    const QTableWidgetItem* item = Child<QTableWidget>(window, listId)->horizontalHeaderItem(column);
    return item ? item->text() : QString();
}
