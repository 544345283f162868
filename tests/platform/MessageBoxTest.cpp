// The real message box answered by the keys and the close box a teacher uses.
#include "MessageBox.h"
#include "WindowSystemInput.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

// Asks the question and, once its box is up, answers it with `answer`.
qmk::MsgResult AskAndAnswer(const std::function<void(QMessageBox&)>& answer)
{
    QWidget owner;
    owner.show();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->windowHandle() || !box->windowHandle()->isExposed())
            return;
        poll.stop();
        answer(*box);
    });
    poll.start(1);
    return qmk::AskOkCancelOrStepBack(&owner, QStringLiteral("是否保存？"));
}

} // namespace

TEST(MessageBox, EscapeAndTheCloseBoxStepBackWhereAQuestionAllowsIt)
{
    using qmk::MsgResult;
    struct Case {
        const char* what;
        std::function<void(QMessageBox&)> answer;
        MsgResult expected;
    };
    const Case cases[] = {
        {"Esc", [](QMessageBox& box) { window_input::Key(box, Qt::Key_Escape); }, MsgResult::Dismissed},
        {"close box", [](QMessageBox& box) { box.windowHandle()->close(); }, MsgResult::Dismissed},
        {"Enter", [](QMessageBox& box) { window_input::Key(box, Qt::Key_Return); }, MsgResult::Ok},
        {"取消", [](QMessageBox& box) { window_input::Click(*box.button(QMessageBox::Cancel)); }, MsgResult::Cancel},
        {"确定", [](QMessageBox& box) { window_input::Click(*box.button(QMessageBox::Ok)); }, MsgResult::Ok},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AskAndAnswer(c.answer), c.expected) << c.what;
}

// A message that comes once a modal window has opened over the window that asked (a late answer from a
// process it started) goes over the modal window; one asked by the modal window or a window it owns goes
// over the asking window.
TEST(MessageBox, GoesOverTheModalWindowThatBlocksTheWindowAsking)
{
    QWidget mainWindow;
    mainWindow.show();
    QDialog modal(&mainWindow);
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    QWidget picture(&modal, Qt::Dialog); // a window the modal window owns, as its picture windows
    picture.show();
    const struct {
        const char* what;
        QWidget* asking;
        QWidget* over;
    } cases[] = {
        {"the blocked main window", &mainWindow, &modal},
        {"no window", nullptr, &modal},
        {"the modal window", &modal, &modal},
        {"a window of the modal window", &picture, &picture},
    };
    for (const auto& c : cases) {
        const QWidget* over = nullptr;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poll.stop();
            over = box->parentWidget();
            box->accept();
        });
        poll.start(1);
        qmk::MessageBox(c.asking, QStringLiteral("无法打开"));
        EXPECT_EQ(over, c.over) << c.what;
    }
}
