// Qt's standard buttons and file choosers speak Chinese once the program's translation is installed.
#include "QtTranslation.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// Collects the texts in the order the button list gives them, so the comparison also checks the
// order of the buttons.
QStringList ButtonTexts(const QList<QAbstractButton*>& buttons)
{
    QStringList texts;
    for (const QAbstractButton* button : buttons)
        texts << button->text();
    return texts;
}

TEST(QtTranslationTest, MessageBoxAndFileChooserButtonsAreChinese)
{
    // Returns false when Qt's Chinese translation cannot be loaded; the message points at the
    // package that supplies it.
    ASSERT_TRUE(qmk::InstallQtChineseTranslation(*qApp)) << "is qt6-translations-l10n installed?";

    QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), QStringLiteral("您真的要退出吗？"),
                    QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
    // Yes and No keep their keyboard accelerator marks in the translated text.
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("是(&Y)"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("否(&N)"));

    const std::pair<QFileDialog::AcceptMode, QStringList> choosers[] = {
        {QFileDialog::AcceptOpen, {QStringLiteral("打开(&O)"), QStringLiteral("取消")}},
        {QFileDialog::AcceptSave, {QStringLiteral("保存(&S)"), QStringLiteral("取消")}},
    };
    for (const auto& [mode, texts] : choosers) {
        QFileDialog chooser;
        // Qt's own dialog is forced so that its buttons are widgets that findChild can reach.
        chooser.setOption(QFileDialog::DontUseNativeDialog);
        chooser.setAcceptMode(mode);
        EXPECT_EQ(ButtonTexts(chooser.findChild<QDialogButtonBox*>()->buttons()), texts);
    }

    // Other tests of this binary see Qt's own texts again.
    for (QTranslator* translator : qApp->findChildren<QTranslator*>())
        delete translator;
    // Deleting a QTranslator removes it from the application, so a new box must show a text other
    // than 确定.
    EXPECT_NE(QMessageBox(QMessageBox::NoIcon, {}, {}, QMessageBox::Ok).button(QMessageBox::Ok)->text(),
              QStringLiteral("确定"));
}

} // namespace
