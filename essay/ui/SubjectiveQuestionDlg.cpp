// IDD 213 "主观题设置": the alias and full mark of one essay question during a setup.
#include "SubjectiveQuestionDlg.h"

#include "DataExchange.h"
#include "DialogButtons.h"
#include "MessageBox.h"
#include "SubjectiveQuestionRules.h"
#include "WidgetIds.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CSubjectiveQuestionDlg::CSubjectiveQuestionDlg(int questionNumber, QWidget* parent)
    : QDialog(parent),
      m_edtNumber(qmk::WithId(new QLineEdit(QString::number(questionNumber), this), 1309)),
      m_edtAlias(qmk::WithId(new QLineEdit(this), 1310)),
      m_cmbScore(qmk::WithId(new QComboBox(this), 1311))
{
    setObjectName(QStringLiteral("IDD213"));
    setWindowTitle(QStringLiteral("主观题设置"));
    // The system number is only shown. The teacher cannot change it.
    m_edtNumber->setEnabled(false);
    m_edtNumber->setAlignment(Qt::AlignCenter);
    // The alias is limited by its length in GBK bytes, not in characters.
    LimitGbkBytes(m_edtAlias, qmk::kAliasMaxGbkBytes);
    // The teacher can pick a preset mark or type another. NoInsert keeps typed values out of the
    // list.
    m_cmbScore->setEditable(true);
    m_cmbScore->setInsertPolicy(QComboBox::NoInsert);
    for (const char* mark : {"0.5", "1", "2", "3", "4", "5", "6", "7", "8", "9"})
        m_cmbScore->addItem(QString::fromUtf8(mark));
    // With index -1 no mark is preselected, so the field starts empty.
    m_cmbScore->setCurrentIndex(-1);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("系统编号："), m_edtNumber);
    fields->addRow(QStringLiteral("题号别名："), m_edtAlias);
    fields->addRow(QStringLiteral("分值："), m_cmbScore);
    auto* hint = new QLabel(QStringLiteral("         尽管题号别名可为空，但还是强烈建议设置好与试卷中对应的顺序，方便后期报表导出。"), this);
    hint->setWordWrap(true);

    const DialogButtons buttons = MakeOkCancelButtons(this);
    buttons.cancel->hide(); // Esc and the close box still end the setup
    connect(buttons.ok, &QPushButton::clicked, this, &CSubjectiveQuestionDlg::OnOK);
    // Esc and the close box reject the dialog, which tells OnSetup to stop asking for questions.
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(hint);
    layout->addWidget(buttons.box);
    m_cmbScore->setFocus();
}

void CSubjectiveQuestionDlg::OnOK()
{
    DataExchange exchange(this);
    // The score is read from the combo box's edit, limited to kFullMarkMaxChars. If it is refused,
    // the dialog stays open.
    const std::optional<std::string> score = exchange.text(m_cmbScore->lineEdit(), qmk::kFullMarkMaxChars);
    if (!score)
        return;
    const std::string alias = m_edtAlias->text().toStdString();
    // The full mark is checked before the alias. Only the first problem found is shown, and the
    // dialog stays open.
    for (const std::optional<std::string>& problem : {qmk::FullMarkProblem(*score), qmk::AliasProblem(alias)}) {
        if (problem) {
            qmk::MessageBox(this, qmk::Q(*problem));
            return;
        }
    }
    // The values are stored only on success, so Alias and FullMark stay empty for a dialog that
    // was not accepted.
    m_strScore = *score;
    m_strAlias = alias;
    accept();
}
