// The whole answer key typed or pasted as text, one question a line, stored straight into the key.
#include "AnswerTextDlg.h"

#include "AnswerKeyStore.h"
#include "AnswerTextEdit.h"
#include "DialogButtons.h"
#include "FaqDlg.h"
#include "MessageBox.h"
#include "QMKApp.h"
#include "WidgetIds.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

struct SeparatorRadio {
    int id;
    const char* text;
};
// In the order of qmk::KeyTextSeparator.
constexpr SeparatorRadio kSeparatorRadios[] = {{1020, "制表符号（Excel）"}, {1021, "逗号"}, {1025, "空格"}};

constexpr const char* kFormatNotes[] = {
    "注：每行数据之间请用间隔符号隔开。", "Enter + Ctrl 换行。", "S(single)=单选，M(multiple)=多选 。",
    "SC(strict compare)=严格判断", "MA(miss allowed)=允许漏选"};

QString ExampleText(qmk::KeyTextSeparator separator)
{
    const std::string_view example = qmk::KeyTextExample(separator);
    return QString::fromUtf8(example.data(), example.size()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

CAnswerTextDlg::CAnswerTextDlg(QWidget* owner)
    : QDialog(owner)
    , m_text(new AnswerTextEdit(this))
    , m_separatorButtons(new QButtonGroup(this))
    , m_example(new QLabel(ExampleText(qmk::KeyTextSeparator::Tab), this))
{
    setObjectName(QStringLiteral("IDD169"));
    setWindowTitle(QStringLiteral("请按格式输入答案"));
    qmk::WithId(m_text, 1103);
    qmk::WithId(m_example, 1116);
    m_example->setTextFormat(Qt::PlainText);

    auto* format = new QGroupBox(QStringLiteral("格式说明"), this);
    auto* formatLayout = new QVBoxLayout(format);
    for (const char* note : kFormatNotes)
        formatLayout->addWidget(new QLabel(QString::fromUtf8(note), format));
    for (const SeparatorRadio& radio : kSeparatorRadios) {
        auto* button = new QRadioButton(QString::fromUtf8(radio.text), format);
        qmk::WithId(button, radio.id);
        m_separatorButtons->addButton(button, m_separatorButtons->buttons().size());
        formatLayout->addWidget(button);
    }
    m_separatorButtons->button(0)->setChecked(true);
    formatLayout->addWidget(m_example);
    connect(m_separatorButtons, &QButtonGroup::idClicked, this, &CAnswerTextDlg::OnSeparatorChanged);

    auto* finish = MakeIdButton(1105, QStringLiteral("完成"), this);
    auto* help = MakeIdButton(1169, QStringLiteral("查看Excel格式答案/如何从Excel复制答案"), this);
    connect(finish, &QPushButton::clicked, this, &CAnswerTextDlg::OnFinishText);
    connect(help, &QPushButton::clicked, this, &CAnswerTextDlg::OnShowHelp);
    // A hidden default button that does nothing: Enter in the text neither finishes nor closes.
    auto* ok = MakeIdButton(1, QStringLiteral("确定"), this);
    ok->setDefault(true);
    ok->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(finish);
    auto* right = new QVBoxLayout;
    right->addWidget(format);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(m_text, 1);
    top->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    resize(720, 420);
}

void CAnswerTextDlg::OnSeparatorChanged(int separator)
{
    m_separator = static_cast<qmk::KeyTextSeparator>(separator);
    m_example->setText(ExampleText(m_separator));
}

// The key is replaced only when every line was read; a failing line leaves it as it was. The edit shows
// the text as read only when that differs from what it holds: laying a long text out again takes time.
void CAnswerTextDlg::OnFinishText()
{
    CQMKApp& app = theApp();
    const std::string typed = m_text->toPlainText().toStdString();
    const qmk::KeyTextParse parse = qmk::ParseAnswerKeyText(typed, m_separator, app.m_nMaxQuestion);
    if (parse.text != typed)
        m_text->setPlainText(QString::fromStdString(parse.text));
    if (parse.error) {
        qmk::MessageBox(this, QString::fromStdString(*parse.error));
        return;
    }
    qmk::StoreAnswerKey(app, parse.items);
    app.m_bKeyEntered = true;
    accept();
}

void CAnswerTextDlg::OnShowHelp()
{
    CFaqDlg help(this, QStringLiteral("answer.mht"));
    help.exec();
}
