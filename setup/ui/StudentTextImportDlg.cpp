// Pasted or typed students, one per line, made into the grade's roster.
#include "StudentTextImportDlg.h"

#include "MessageBox.h"
#include "QMKApp.h"
#include "WidgetIds.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Pairs a radio button's id and caption with its separator.
struct SeparatorChoice {
    int id;
    const char* caption;
    qmk::TextSeparator separator;
};
// The radio buttons appear in this order.
constexpr SeparatorChoice kSeparatorChoices[] = {
    {1193, "制表符（Excel）", qmk::TextSeparator::Tab},
    {1194, "逗号", qmk::TextSeparator::Comma},
    {1022, "空格", qmk::TextSeparator::Blank},
};

// Turns CRLF into LF so the plain-text label breaks lines only on newlines.
QString ExampleText(qmk::TextSeparator separator)
{
    return QString::fromStdString(qmk::SeparatorExample(separator)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

CStudentTextImportDlg::CStudentTextImportDlg(const std::string& grade, QWidget* parent)
    : QDialog(parent),
      m_strGrade(grade),
      m_textEdit(new QPlainTextEdit(this)),
      m_example(new QLabel(this)),
      m_separators(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("IDD180"));
    setWindowTitle(QStringLiteral("学生信息导入"));
    qmk::WithId(m_textEdit, 1195);
    // Without wrapping, each student stays on one visual line as typed.
    m_textEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_textEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_textEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    qmk::WithId(m_example, 1191);
    m_example->setTextFormat(Qt::PlainText);

    auto* side = new QVBoxLayout;
    for (const SeparatorChoice& choice : kSeparatorChoices) {
        auto* radio = new QRadioButton(QString::fromUtf8(choice.caption), this);
        qmk::WithId(radio, choice.id);
        // The separator's enum value is the button's group id, so idClicked hands the separator
        // straight back.
        m_separators->addButton(radio, static_cast<int>(choice.separator));
        side->addWidget(radio);
    }
    side->addWidget(m_example);
    side->addWidget(new QLabel(QStringLiteral("       请在右侧编辑区直接输入或者粘贴学生信息。"), this));
    side->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    qmk::WithId(ok, 1);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    qmk::WithId(cancel, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* body = new QHBoxLayout;
    body->addLayout(side);
    body->addWidget(m_textEdit, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    connect(m_separators, &QButtonGroup::idClicked, this, &CStudentTextImportDlg::OnSeparatorChanged);
    connect(ok, &QPushButton::clicked, this, &CStudentTextImportDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // idClicked fires only on clicks, so the default Tab choice is checked and applied by hand to
    // set m_separator and the example.
    m_separators->button(static_cast<int>(qmk::TextSeparator::Tab))->setChecked(true);
    OnSeparatorChanged(static_cast<int>(qmk::TextSeparator::Tab));
}

void CStudentTextImportDlg::OnSeparatorChanged(int separator)
{
    m_separator = static_cast<qmk::TextSeparator>(separator);
    m_example->setText(ExampleText(m_separator));
}

void CStudentTextImportDlg::OnOK()
{
    // Only a completely empty box is refused here; whitespace-only text goes on to the parser.
    const std::string typed = m_textEdit->toPlainText().toStdString();
    if (typed.empty()) {
        qmk::MessageBox(this, QStringLiteral("请输入学生信息"));
        return;
    }
    const std::string text = qmk::NormalizePastedText(typed, m_separator);
    // The normalized text replaces what was typed, so after a refusal the user edits exactly what
    // was parsed.
    m_textEdit->setPlainText(QString::fromStdString(text));
    // The last argument is false, the same value the import window passes for a CSV file.
    const auto outcome = qmk::SaveImportedRoster(
        m_strGrade, qmk::ImportFromPastedText(text, m_separator, theApp().m_nCodeNum), false);
    // On failure the messages are shown here and the window stays open for corrections. On success
    // they are kept in m_outcome for the caller to show after accept.
    if (!outcome.saved) {
        for (const std::string& message : outcome.messages)
            qmk::MessageBox(this, QString::fromStdString(message));
        return;
    }
    m_outcome = outcome.messages;
    accept();
}
