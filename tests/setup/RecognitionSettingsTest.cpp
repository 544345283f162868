// The recognition settings dialog: what it shows for stored and missing keys, restore, spin and save.
#include "AdvancedSettingsDlg.h"
#include "MessageBox.h"
#include "ProfileFile.h"
#include "QMKApp.h"
#include "RecognitionSettings.h"
#include "ScopedWorkDir.h"
#include "Settings.h"
#include "TextFile.h"
#include "UpDownButtons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>

using namespace qmk;

namespace {

std::string Stored(const settings::Key& key)
{
    // "<missing>" separates an absent key from one stored empty.
    return SettingsFile().readString(key.section, key.key, "<missing>", 100);
}

class RecognitionSettingsTest : public ::testing::Test {
protected:
    template <typename T>
    T* control(const char* id)
    {
        auto* found = m_dialog->findChild<T*>(QString::fromLatin1(id));
        EXPECT_NE(found, nullptr) << id;
        return found;
    }
    void open(std::string_view ini)
    {
        // An empty argument writes no qmk.ini, so the dialog opens with every key missing.
        if (!ini.empty())
            m_dir.write("qmk.ini", ini);
        // Built only after the file is written, because the controls are filled at construction.
        m_dialog = std::make_unique<CAdvancedSettingsDlg>();
    }
    QString text(const char* id) { return control<QLineEdit>(id)->text(); }
    QString list(const char* id) { return control<QComboBox>(id)->currentText(); }
    bool checked(const char* id) { return control<QAbstractButton>(id)->isChecked(); }
    QStringList lists()
    {
        QStringList texts;
        // The fixed order maps the list positions used below: corner scale, edge scale, line gap,
        // pixel precision, angle precision, up-down tolerance, left-right tolerance and scale
        // tolerance.
        for (const char* id : {"1207", "1242", "1245", "1243", "1244", "1247", "1248", "1249"})
            texts << list(id);
        return texts;
    }
    void ok() { control<QPushButton>("1")->click(); }

    ScopedWorkDir m_dir;
    CQMKApp m_app;
    ScopedMessageRecorder m_unexpectedMessages; // a wrong turn must not wait for a click
    // Declared after the recorder, so the dialog is destroyed while stray messages are still being
    // recorded.
    std::unique_ptr<CAdvancedSettingsDlg> m_dialog;
};

TEST_F(RecognitionSettingsTest, MissingKeysOpenAsDocumentedAndOkRefusesBorderValueZero)
{
    open({});
    EXPECT_EQ(m_dialog->objectName(), QStringLiteral("IDD177"));
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("高级设置"));
    for (const char* box : {"1198", "1031", "1208", "1203"})
        EXPECT_FALSE(checked(box)) << box;
    EXPECT_TRUE(checked("1204"));
    EXPECT_EQ(text("1163"), QStringLiteral("0"));
    for (const char* margin : {"1199", "1200", "1201", "1202"})
        EXPECT_EQ(text(margin), QStringLiteral("0"));
    EXPECT_EQ(text("1205"), QStringLiteral("300"));
    // With the key missing, the first list has no current item, so its text is empty.
    EXPECT_EQ(control<QComboBox>("1207")->currentIndex(), -1);
    EXPECT_EQ(lists(), (QStringList{"", "0.5", "10", "1", "180", "5", "5", "5"}));

    ScopedMessageRecorder recorder;
    // A missing border value opens as 0, which is outside 1..15, so OK shows the range message,
    // does not accept, and creates no qmk.ini.
    ok();
    EXPECT_EQ(recorder.texts(), QStringList{QStringLiteral("请填入一个在1和15之间的整数。")});
    EXPECT_NE(m_dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(std::filesystem::exists("qmk.ini"));
}

TEST_F(RecognitionSettingsTest, StoredValuesOpenInTheirControls)
{
    // "TRUE" checks the border box, while "true" for PicCut does not. "12abc" shows as 12 and "x"
    // as 0. "0450" shows as 450. An edge scale of 0.55 leaves its list blank, while 0.35 shows in
    // the corner scale list.
    open("[UDAngleTolerance]\r\nUDAngleTolerance=3\r\n[LRAngleTolerance]\r\nLRAngleTolerance=12\r\n"
         "[BlackBorderCut]\r\nBlackBorderCut=TRUE\r\n[BlackBorderCutValue]\r\nBlackBorderCutValue=7\r\n"
         "[PicCut]\r\nPicCut=true\r\n[PicCutColor]\r\nPicCutColor=white\r\n[CutValue]\r\nUpCutValue=12abc\r\n"
         "LeftCutValue=x\r\n[CornerArea]\r\nCornerArea=0450\r\n[EdgeScale]\r\nEdgeScale=0.55\r\n"
         "[BlackBorderCutCornerScale]\r\nBlackBorderCutCornerScale=0.35\r\n");
    EXPECT_TRUE(checked("1031"));
    EXPECT_FALSE(checked("1198")); // only "TRUE" checks a box
    EXPECT_TRUE(checked("1203"));
    EXPECT_EQ(text("1163"), QStringLiteral("7"));
    EXPECT_EQ(text("1199"), QStringLiteral("12"));
    EXPECT_EQ(text("1201"), QStringLiteral("0"));
    EXPECT_EQ(text("1205"), QStringLiteral("450"));
    EXPECT_EQ(lists(), (QStringList{"0.35", "", "10", "1", "180", "3", "12", "5"}));
}

TEST_F(RecognitionSettingsTest, OkStoresEveryKeyAndKeepsTheValuesForTheCamera)
{
    open("[BlackBorderCutValue]\r\nBlackBorderCutValue=3\r\n[EdgeScale]\r\nEdgeScale=0.55\r\n");
    control<QCheckBox>("1031")->click();
    control<QCheckBox>("1198")->click();
    control<QRadioButton>("1203")->click();
    control<QLineEdit>("1199")->setText(QStringLiteral("020"));
    control<QLineEdit>("1202")->setText(QString());
    // Leading zeros: the margin "020" is stored as "20", but the corner area "0300" is stored as
    // typed, while its number is 300.
    control<QLineEdit>("1205")->setText(QStringLiteral("0300"));
    control<QComboBox>("1248")->setCurrentText(QStringLiteral("15"));
    control<QComboBox>("1207")->setCurrentText(QStringLiteral("0.25"));
    // Every key is written, including ones never touched, such as line gap 10. The cleared margin
    // becomes "0", and the edge scale that could not be shown is stored empty.
    ok();
    ASSERT_EQ(m_dialog->result(), QDialog::Accepted);

    const struct {
        settings::Key key;
        const char* value;
    } expected[] = {
        {settings::BlackBorderCut, "TRUE"},     {settings::BlackBorderCutValue, "3"},
        {settings::BlackBorderCutCorner, "FALSE"}, {settings::BlackBorderCutCornerScale, "0.25"},
        {settings::PicCut, "TRUE"},             {settings::UpCutValue, "20"},
        {settings::DownCutValue, "0"},          {settings::LeftCutValue, "0"},
        {settings::RightCutValue, "0"},         {settings::PicCutColor, "white"},
        {settings::CornerArea, "0300"},         {settings::EdgeScale, ""},
        {settings::LineGap, "10"},              {settings::PixelPrecision, "1"},
        {settings::AnglePrecision, "180"},      {settings::UDAngleTolerance, "5"},
        {settings::LRAngleTolerance, "15"},     {settings::ScaleTolerance, "5"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(Stored(e.key), e.value) << e.key.key;

    // Reads the saved values from the dialog itself through its RecognitionValues base.
    const RecognitionValues& values = *m_dialog;
    EXPECT_EQ(values.m_bBlackBorderCut, 1);
    EXPECT_EQ(values.m_nBlackBorderCutValue, 3);
    EXPECT_EQ(values.m_bPicCut, 1);
    EXPECT_EQ(values.m_strUpCutValue, "20");
    EXPECT_EQ(values.m_strRightCutValue, "0");
    EXPECT_EQ(values.m_strPicCutColor, "white");
    EXPECT_EQ(values.m_strCornerScale, "0.25");
    EXPECT_EQ(values.m_strEdgeScale, "");
    EXPECT_EQ(values.m_nCornerArea, 300);
    EXPECT_EQ(values.m_nLRAngleTolerance, 15);
    EXPECT_EQ(values.m_nUDAngleTolerance, 5);
    EXPECT_EQ(values.m_nScaleTolerance, 5);
}

TEST_F(RecognitionSettingsTest, RestoreChangesOnlyTheControlsAndKeepsColourBorderAndScale)
{
    const char* ini = "[BlackBorderCut]\r\nBlackBorderCut=TRUE\r\n[BlackBorderCutValue]\r\nBlackBorderCutValue=9\r\n"
                      "[BlackBorderCutCorner]\r\nBlackBorderCutCorner=TRUE\r\n[PicCut]\r\nPicCut=TRUE\r\n"
                      "[PicCutColor]\r\nPicCutColor=white\r\n[BlackBorderCutCornerScale]\r\n"
                      "BlackBorderCutCornerScale=0.3\r\n[LineGap]\r\nLineGap=40\r\n";
    open(ini);
    // Restore clears the check boxes, sets the margins to 10 and the corner area to 1500, and
    // resets the lists. The white colour radio, border value 9 and corner scale 0.3 are kept, and
    // line gap 40 drops to 5.
    control<QPushButton>("1246")->click();
    for (const char* box : {"1198", "1031", "1208"})
        EXPECT_FALSE(checked(box)) << box;
    for (const char* margin : {"1199", "1200", "1201", "1202"})
        EXPECT_EQ(text(margin), QStringLiteral("10"));
    EXPECT_EQ(text("1205"), QStringLiteral("1500"));
    EXPECT_TRUE(checked("1203"));
    EXPECT_EQ(text("1163"), QStringLiteral("9"));
    EXPECT_EQ(lists(), (QStringList{"0.3", "0.2", "5", "1", "180", "10", "10", "5"}));

    m_dialog->reject();
    // Restore and reject write nothing, so the file keeps every byte, including the CRLF line
    // ends.
    EXPECT_EQ(ReadFileBytes("qmk.ini"), std::optional<std::string>(ini));
}

TEST_F(RecognitionSettingsTest, BorderSpinStopsOnlyAtTheEndItPointsTo)
{
    const struct {
        int from;
        bool up;
        int to;
    } steps[] = {{15, true, 15}, {14, true, 15}, {1, false, 1}, {2, false, 1}, {0, true, 1}, {0, false, -1}};
    for (const auto& s : steps)
        EXPECT_EQ(s.up ? BorderSpinUp(s.from) : BorderSpinDown(s.from), s.to) << s.from << s.up;

    open("[BlackBorderCutValue]\r\nBlackBorderCutValue=15\r\n");
    // The spin buttons 1164 step the value in field 1163. At 15, up leaves 15 and down gives 14.
    auto* spin = control<UpDownButtons>("1164");
    spin->upButton()->click();
    EXPECT_EQ(text("1163"), QStringLiteral("15"));
    spin->downButton()->click();
    EXPECT_EQ(text("1163"), QStringLiteral("14"));
}

TEST_F(RecognitionSettingsTest, BorderCheckEnablesCornerOnlyCorrection)
{
    // The corner box 1208 starts enabled while the border box is unchecked. Its state follows the
    // clicks on 1031: checking it leaves 1208 enabled, and unchecking it disables 1208.
    open("[BlackBorderCutValue]\r\nBlackBorderCutValue=3\r\n");
    EXPECT_TRUE(control<QCheckBox>("1208")->isEnabled());
    control<QCheckBox>("1031")->click();
    EXPECT_TRUE(control<QCheckBox>("1208")->isEnabled());
    control<QCheckBox>("1031")->click();
    EXPECT_FALSE(control<QCheckBox>("1208")->isEnabled());
}

} // namespace
