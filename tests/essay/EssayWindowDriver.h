// Driving the essay window as a teacher does: clicks on its controls, keys through its native window,
// and the modal dialogs it opens answered as they come.
#pragma once

#include "ScoringKeys.h"
#include "WindowDriver.h"
#include "WindowSystemInput.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>

// The keypad button of a key: a digit, "h" for ".5" or "+".
inline int KeypadButtonId(char key)
{
    const std::string text = key == 'h' ? ".5" : std::string(1, key);
    for (const qmk::KeypadButton& button : qmk::KeypadButtons())
        if (button.text == text)
            return button.id;
    ADD_FAILURE() << "no keypad button " << key;
    return 0;
}

// A button clicked through the window system.
inline void PressButton(QWidget& window, int id)
{
    window_input::Click(*Child<QPushButton>(window, id));
}

// Keypad buttons by their text: digits, "h" for ".5" and "+".
inline void ClickKeypad(const QWidget& window, std::string_view keys)
{
    for (const char key : keys)
        ClickButton(window, KeypadButtonId(key));
}

// The same clicks through the window system, as a teacher's reach a window shown modal.
inline void PressKeypad(QWidget& window, std::string_view keys)
{
    for (const char key : keys)
        window_input::Click(*Child<QPushButton>(window, KeypadButtonId(key)));
}

// A key press and release through the window's native window, as the keyboard sends it.
inline void PressKey(const QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(window.windowHandle(), key, modifiers);
}

// A left click in column 0 of the list's row, as the mouse gives it.
inline void ClickRow(const QWidget& window, int listId, int row)
{
    auto* list = Child<QTableWidget>(window, listId);
    const QRect cell = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

// The same click through the window system.
inline void PressRow(QWidget& window, int listId, int row)
{
    auto* list = Child<QTableWidget>(window, listId);
    window_input::Click(*list->viewport(), list->visualRect(list->model()->index(row, 0)).center());
}

// Answers modal dialogs in order: each step runs on the dialog of its name once it is the active modal one.
class ModalAnswerer {
public:
    using Step = std::function<void(QWidget* dialog)>;

    ModalAnswerer()
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] { answer(); });
        m_poll.start(10);
    }
    void expect(const char* objectName, Step step) { m_steps.emplace_back(objectName, std::move(step)); }
    bool done() const { return m_steps.empty(); }

    // The question dialog: alias and full mark typed, then OK.
    void question(const char* alias, const char* fullMark)
    {
        expect("IDD213", [=](QWidget* dialog) {
            Child<QLineEdit>(*dialog, 1310)->setText(QString::fromUtf8(alias));
            Child<QComboBox>(*dialog, 1311)->setEditText(QString::fromUtf8(fullMark));
            ClickButton(*dialog, 1);
        });
    }
    // Esc in the question dialog.
    void escape(const char* objectName)
    {
        expect(objectName, [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    }

private:
    void answer()
    {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || m_steps.empty() || dialog->objectName() != QString::fromUtf8(m_steps.front().first))
            return;
        const Step step = std::move(m_steps.front().second);
        m_steps.pop_front();
        step(dialog);
    }

    std::deque<std::pair<const char*, Step>> m_steps;
    QTimer m_poll;
};

// Sets up the questions through the count edit and "设置", answering each question dialog.
inline void SetUpQuestions(const QWidget& window, const char* count,
                           std::initializer_list<std::pair<const char*, const char*>> questions)
{
    ModalAnswerer answerer;
    for (const auto& [alias, fullMark] : questions)
        answerer.question(alias, fullMark);
    Child<QLineEdit>(window, 1308)->setText(QString::fromUtf8(count));
    ClickButton(window, 1307);
    EXPECT_TRUE(answerer.done());
}

// As the main window runs the window: modal, so the teacher's input reaches it through the window system.
inline void ShowModal(QWidget& window)
{
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
}

// "导入主观题设置模板" clicked, the template's path typed into the import dialog and "确定" clicked.
inline void ImportTemplate(QWidget& window, const QString& path)
{
    ModalAnswerer answerer;
    answerer.expect("IDD215", [&](QWidget* dialog) {
        auto* edit = Child<QLineEdit>(*dialog, 1321);
        window_input::Click(*edit);
        window_input::Type(*edit, path);
        PressButton(*dialog, 1);
    });
    PressButton(window, 1318);
    EXPECT_TRUE(answerer.done());
}
