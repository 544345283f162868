// The main window's command that enters an exam's answer key.
#include "AnswerKeyCommand.h"

#include "AnswerKeySheetChoice.h"
#include "AnswerKeyStep1Dlg.h"
#include "AnswerKeyStep2Dlg.h"
#include "MessageBox.h"
#include "QMKApp.h"

namespace qmk {
namespace {

// Step 1 until the teacher confirms a complete choice; false when the step is cancelled.
bool ChooseSheet(QWidget* mainWindow, CQMKApp& app)
{
    for (;;) {
        CAnswerKeyStep1Dlg step1(mainWindow);
        if (step1.exec() != QDialog::Accepted)
            return false;
        const SheetChoice choice = step1.choice();
        const std::vector<std::string> problems = SheetChoiceProblems(choice);
        for (const std::string& problem : problems)
            MessageBox(mainWindow, QString::fromStdString(problem));
        if (!problems.empty())
            continue;
        if (MessageBox(mainWindow, QString::fromStdString(SheetChoiceConfirmation(choice)),
                       QStringLiteral("请确认信息"), MsgButtons::OkCancel)
            != MsgResult::Ok)
            continue;
        ApplySheetChoice(app, choice);
        return true;
    }
}

} // namespace

void OnEnterAnswerKey(QWidget* mainWindow)
{
    CQMKApp& app = theApp();
    if (app.m_bKeyEntered) {
        if (!ConfirmOkCancel(mainWindow, QString::fromStdString(ReEntryQuestion(app))))
            return;
        BeginNewAnswerKey(app);
    }
    if (!ChooseSheet(mainWindow, app))
        return;
    // Step 2 stores the key through its own buttons; how it closes tells nothing more.
    CAnswerKeyStep2Dlg step2(mainWindow);
    step2.exec();
}

} // namespace qmk
