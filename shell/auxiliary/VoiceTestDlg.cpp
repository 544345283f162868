// The speech test window: speaks a Chinese and an English sample so the teacher can check the voice.
#include "VoiceTestDlg.h"
#include "DialogButtons.h"

#include "WidgetIds.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Both notes are shown in the results group under the two tests and tell the teacher what to do
// when nothing, or only one language, is heard.
constexpr char kNoVoiceNote[] =
    "如果中文和英文都没有发声，说明您的电脑没有正确配置安装系统自带的语音引擎，请自行安装下载。";
constexpr char kEnglishOnlyNote[] =
    "如果只听到了英文发声\r\nWindows XP 系统用户请到【控制面板】->【语音】->选项卡【文字-语音转换】->【语音选择】 "
    "切换到能读出中文的选项。\r\nWindows 7 系统用户请到【控制面板】->【语音识别】->【文字到语音转换】->【语音选择】 "
    "切换到能读出中文的选项。";

// The sample is editable, so the teacher can try other text. Its fixed 60-pixel height keeps the
// two test rows the same height.
QPlainTextEdit* MakeEdit(QWidget* parent, int id, const QString& text)
{
    auto* edit = new QPlainTextEdit(text, parent);
    qmk::WithId(edit, id);
    edit->setFixedHeight(60);
    return edit;
}

// A static's CR LF breaks its line; a label breaks at LF.
QLabel* MakeNote(QWidget* parent, const char* text)
{
    // Only CR LF pairs are turned into LF. A lone CR is left in the text.
    auto* label = new QLabel(QString::fromUtf8(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

// Each test row holds a label, the sample text and its button. The notes follow, then OK on the
// right. Cancel is created with id 2 but hidden, so OK is the only visible way to close.
CVoiceTestDlg::CVoiceTestDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("IDD184"));
    setWindowTitle(QStringLiteral("Tavrin语音环境测试"));

    m_englishText = MakeEdit(this, 1210, QStringLiteral("QMK，teachers' good helper for marking answer sheets。"));
    m_chineseText = MakeEdit(this, 1209, QStringLiteral("Tavrin，教师阅卷好帮手。"));
    QPushButton* english = MakeIdButton(1212, QStringLiteral("英文测试"), this);
    QPushButton* chinese = MakeIdButton(1211, QStringLiteral("中文测试"), this);
    QPushButton* ok = MakeIdButton(1, QStringLiteral("确定"), this);
    MakeIdButton(2, QStringLiteral("取消"), this)->hide();
    ok->setDefault(true);
    connect(english, &QPushButton::clicked, this, &CVoiceTestDlg::OnEnglishTest);
    connect(chinese, &QPushButton::clicked, this, &CVoiceTestDlg::OnChineseTest);
    connect(ok, &QPushButton::clicked, this, &CVoiceTestDlg::OnOK);

    auto* tests = new QGridLayout;
    tests->addWidget(new QLabel(QStringLiteral("测试一："), this), 0, 0, Qt::AlignTop);
    tests->addWidget(m_englishText, 0, 1);
    tests->addWidget(english, 0, 2, Qt::AlignTop);
    tests->addWidget(new QLabel(QStringLiteral("测试二："), this), 1, 0, Qt::AlignTop);
    tests->addWidget(m_chineseText, 1, 1);
    tests->addWidget(chinese, 1, 2, Qt::AlignTop);

    auto* notes = new QGroupBox(QStringLiteral("测试结果说明"), this);
    auto* notesLayout = new QVBoxLayout(notes);
    notesLayout->addWidget(MakeNote(notes, kNoVoiceNote));
    notesLayout->addWidget(MakeNote(notes, kEnglishOnlyNote));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tests);
    layout->addWidget(notes);
    layout->addWidget(ok, 0, Qt::AlignRight);
    // The width is 560 and the height is whatever the layout prefers for that content.
    resize(560, layout->sizeHint().height());

    // The voice exists while the window is open; without an engine it stays silent.
    m_pVoice.emplace();
}

void CVoiceTestDlg::OnChineseTest()
{
    Speak(m_chineseText);
}

void CVoiceTestDlg::OnEnglishTest()
{
    Speak(m_englishText);
}

// The text as it is now: the teacher may have changed it.
void CVoiceTestDlg::Speak(const QPlainTextEdit* edit)
{
    // An empty m_pVoice (after OnOK has reset it) makes a test press do nothing. The text is
    // handed over as UTF-8 bytes through toStdString.
    if (m_pVoice)
        m_pVoice->speakAsync(edit->toPlainText().toStdString());
}

void CVoiceTestDlg::OnOK()
{
    // The voice is released before the window closes. Speak checks m_pVoice, so nothing can speak
    // through a released voice.
    m_pVoice.reset();
    accept();
}
