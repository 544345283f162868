// The answer pickers' window: prompt, option letters hidden beyond the question's count, OK.
#include "AnswerPickerDlg.h"

#include "AnswerKeyOptions.h"
#include "QMKApp.h"
#include "WidgetIds.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

AnswerPickerDlg::AnswerPickerDlg(int question, const Controls& controls, bool exclusive, QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("IDD%1").arg(controls.dialogId));
    setWindowTitle(QString::fromUtf8(controls.caption));

    // The prompt text is built from the question number alone.
    auto* prompt = new QLabel(QString::fromStdString(qmk::ChoicePrompt(question)), this);
    qmk::WithId(prompt, controls.promptId);

    // How many letters the sheet prints for this question depends on the application's layout
    // class. Letters at or past this count are hidden below.
    const int offered = qmk::OfferedOptionCount(theApp().m_strLayoutClass, question);
    auto* options = new QHBoxLayout;
    for (int index = 0; index < qmk::kMaxOptions; ++index) {
        const QString letter(QChar(qmk::OptionLetter(index)));
        // Radio buttons sharing a parent are mutually exclusive in Qt, so a single-choice picker
        // allows one letter, while check boxes allow several.
        QAbstractButton* option = exclusive ? static_cast<QAbstractButton*>(new QRadioButton(letter, this))
                                            : new QCheckBox(letter, this);
        qmk::WithId(option, controls.optionIds[index]);
        option->setHidden(index >= offered);
        options->addWidget(option);
        m_options[index] = option;
    }
    options->addStretch();

    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    qmk::WithId(ok, 1);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &AnswerPickerDlg::OnOK);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addLayout(options);
    layout->addWidget(ok, 0, Qt::AlignRight);
}

void AnswerPickerDlg::OnOK()
{
    // Cleared first, so an answer from an earlier OK never lingers.
    m_answer.clear();
    // Letters are appended in index order, so a multiple answer reads from A to H; for example, B
    // and D checked give "BD".
    for (int index = 0; index < qmk::kMaxOptions; ++index) {
        // A letter the sheet does not print can never be part of the answer.
        if (m_options[index]->isChecked() && !m_options[index]->isHidden())
            m_answer += qmk::OptionLetter(index);
    }
    accept();
}
