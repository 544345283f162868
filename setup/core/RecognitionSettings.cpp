// The camera recognition settings of qmk.ini: what the settings dialog shows, restores and stores.
#include "RecognitionSettings.h"

#include "CNumbers.h"
#include "ProfileFile.h"
#include "Settings.h"

#include <algorithm>

namespace qmk {

namespace {

// Only the two border keys are read with this buffer; every other key goes through ReadSetting.
constexpr std::size_t kBorderBufferBytes = 10;
constexpr std::string_view kWhite = "white";
constexpr std::string_view kBlack = "black";
// The texts RestoreRecognitionDefaults puts in the four margin edits and the corner-area edit.
constexpr std::string_view kRestoredMargin = "10";
constexpr std::string_view kRestoredCornerArea = "1500";

// Decimal texts from first up to and including last: Numbers(90, 270, 30) gives 90, 120, 150, 180,
// 210, 240, 270.
std::vector<std::string> Numbers(int first, int last, int step = 1)
{
    std::vector<std::string> items;
    for (int n = first; n <= last; n += step)
        items.push_back(std::to_string(n));
    return items;
}

// 3 to 10 one by one, then 15, 20, 30, 40 and 50: 13 items in all.
std::vector<std::string> LineGaps()
{
    auto items = Numbers(3, 10);
    for (const char* gap : {"15", "20", "30", "40", "50"})
        items.emplace_back(gap);
    return items;
}

// Every key except the two border keys is read and written through these two helpers on
// settings::kFile.
std::string ReadSetting(const settings::Key& key, std::string_view defaultValue = {})
{
    return ReadIniString(settings::kFile, key.section, key.key, defaultValue, 0);
}

void WriteSetting(const settings::Key& key, std::string_view value)
{
    WriteIniString(settings::kFile, key.section, key.key, value);
}

std::string_view Flag(bool on)
{
    return on ? settings::kTrue : settings::kFalse;
}

// Margins and the corner area are shown as the number a value starts with.
std::string NumberText(std::string_view value)
{
    // Goes through an int and back, so the text is a plain decimal number.
    return std::to_string(LeadingInteger(value));
}

} // namespace

const std::array<RecognitionListSpec, kRecognitionListCount>& RecognitionLists()
{
    using namespace settings;
    // Built once on the first call. The entries must stay in the order of RecognitionList, since
    // form.lists is indexed by it. Only the corner-scale list has empty missing and restore texts,
    // so it selects nothing when its key is missing and keeps its selection on restore.
    static const std::array<RecognitionListSpec, kRecognitionListCount> lists{{
        {1207, BlackBorderCutCornerScale, {"0.1", "0.15", "0.2", "0.25", "0.3", "0.35", "0.4"}, "", ""},
        {1242, EdgeScale, {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7"}, kDefaultEdgeScale, "0.2"},
        {1245, LineGap, LineGaps(), kDefaultLineGap, "5"},
        {1243, PixelPrecision, Numbers(1, 5), kDefaultPixelPrecision, "1"},
        {1244, AnglePrecision, Numbers(90, 270, 30), kDefaultAnglePrecision, "180"},
        {1247, UDAngleTolerance, Numbers(1, 20), kDefaultAngleTolerance, "10"},
        {1248, LRAngleTolerance, Numbers(1, 20), kDefaultAngleTolerance, "10"},
        {1249, ScaleTolerance, Numbers(1, 20), kDefaultScaleTolerance, "5"},
    }};
    return lists;
}

const std::array<RecognitionMarginSpec, kMarginCount>& RecognitionMargins()
{
    using namespace settings;
    // Up, down, left, right: the same order as the member pointers in SaveRecognitionForm.
    static const std::array<RecognitionMarginSpec, kMarginCount> margins{{
        {1199, UpCutValue},
        {1200, DownCutValue},
        {1201, LeftCutValue},
        {1202, RightCutValue},
    }};
    return margins;
}

int BorderSpinUp(int value)
{
    // Example: 14 steps to 15 and 15 stays 15.
    return value == kBorderValueMax ? value : value + 1;
}

int BorderSpinDown(int value)
{
    // Example: 2 steps to 1 and 1 stays 1.
    return value == kBorderValueMin ? value : value - 1;
}

RecognitionForm LoadRecognitionForm()
{
    using namespace settings;
    RecognitionForm form;
    // The border switch and value are read with the small buffer they were always stored with.
    const ProfileFile file = SettingsFile();
    // Anything but settings::kTrue, including kNull for a missing key, leaves the box unchecked.
    form.blackBorderCut = file.readString(BlackBorderCut.section, BlackBorderCut.key, kNull, kBorderBufferBytes) == kTrue;
    form.blackBorderCutValue = LeadingInteger(
        file.readString(BlackBorderCutValue.section, BlackBorderCutValue.key, kNull, kBorderBufferBytes));

    form.blackBorderCutCorner = ReadSetting(BlackBorderCutCorner) == kTrue;
    form.picCut = ReadSetting(PicCut) == kTrue;
    for (std::size_t i = 0; i < kMarginCount; ++i)
        form.margins[i] = NumberText(ReadSetting(RecognitionMargins()[i].key));
    // Any colour other than "white", a missing key included, shows as black.
    form.picCutWhite = ReadSetting(PicCutColor) == kWhite;
    // A missing key shows the number kDefaultCornerArea starts with.
    form.cornerArea = NumberText(ReadSetting(CornerArea, kDefaultCornerArea));
    for (std::size_t i = 0; i < kRecognitionListCount; ++i) {
        const auto& list = RecognitionLists()[i];
        const std::string value = ReadSetting(list.key, list.missing);
        // A stored value that is not one of the list's items selects nothing rather than adding a
        // new item.
        const bool listed = std::find(list.items.begin(), list.items.end(), value) != list.items.end();
        form.lists[i] = listed ? value : std::string();
    }
    return form;
}

void RestoreRecognitionDefaults(RecognitionForm& form)
{
    form.picCut = false;
    form.blackBorderCut = false;
    form.blackBorderCutCorner = false;
    // All four margins become "10".
    form.margins.fill(std::string(kRestoredMargin));
    form.cornerArea = kRestoredCornerArea;
    for (std::size_t i = 0; i < kRecognitionListCount; ++i) {
        // An empty restore text keeps the current selection, which here applies only to the corner
        // scale.
        if (!RecognitionLists()[i].restore.empty())
            form.lists[i] = RecognitionLists()[i].restore;
    }
}

RecognitionValues SaveRecognitionForm(const RecognitionForm& form)
{
    using namespace settings;
    RecognitionValues values;
    values.m_bBlackBorderCut = form.blackBorderCut;
    values.m_nBlackBorderCutValue = form.blackBorderCutValue;
    // The border pair is written through SettingsFile(), the same file LoadRecognitionForm reads
    // it from.
    const ProfileFile file = SettingsFile();
    file.write(BlackBorderCut.section, BlackBorderCut.key, Flag(form.blackBorderCut));
    file.write(BlackBorderCutValue.section, BlackBorderCutValue.key, std::to_string(form.blackBorderCutValue));

    values.m_bBlackBorderCutCorner = form.blackBorderCutCorner;
    WriteSetting(BlackBorderCutCorner, Flag(form.blackBorderCutCorner));
    // Stored as the selected text, which is "" when nothing is selected.
    values.m_strCornerScale = form.lists[CornerScaleList];
    WriteSetting(BlackBorderCutCornerScale, values.m_strCornerScale);
    values.m_bPicCut = form.picCut;
    WriteSetting(PicCut, Flag(form.picCut));

    // In the order of RecognitionMargins(), so margin i goes to its member and its key together.
    std::string* marginValues[kMarginCount] = {&values.m_strUpCutValue, &values.m_strDownCutValue,
                                               &values.m_strLeftCutValue, &values.m_strRightCutValue};
    for (std::size_t i = 0; i < kMarginCount; ++i) {
        *marginValues[i] = NumberText(form.margins[i]);
        WriteSetting(RecognitionMargins()[i].key, *marginValues[i]);
    }
    values.m_strPicCutColor = form.picCutWhite ? kWhite : kBlack;
    WriteSetting(PicCutColor, values.m_strPicCutColor);

    // The corner area is stored as typed; only the member takes its number.
    values.m_nCornerArea = LeadingInteger(form.cornerArea);
    WriteSetting(CornerArea, form.cornerArea);

    // listTexts and textLists must stay in the same order: entry i of one belongs to entry i of
    // the other.
    std::string* listTexts[] = {&values.m_strEdgeScale, &values.m_strLineGap, &values.m_strPixelPrecision,
                                &values.m_strAnglePrecision};
    const RecognitionList textLists[] = {EdgeScaleList, LineGapList, PixelPrecisionList, AnglePrecisionList};
    for (std::size_t i = 0; i < std::size(textLists); ++i) {
        *listTexts[i] = form.lists[textLists[i]];
        WriteSetting(RecognitionLists()[textLists[i]].key, *listTexts[i]);
    }
    // The tolerances are kept as numbers in the returned values but stored as the selected text.
    int* tolerances[] = {&values.m_nUDAngleTolerance, &values.m_nLRAngleTolerance, &values.m_nScaleTolerance};
    const RecognitionList toleranceLists[] = {UDAngleToleranceList, LRAngleToleranceList, ScaleToleranceList};
    for (std::size_t i = 0; i < std::size(toleranceLists); ++i) {
        const std::string& text = form.lists[toleranceLists[i]];
        *tolerances[i] = LeadingInteger(text);
        WriteSetting(RecognitionLists()[toleranceLists[i]].key, text);
    }
    return values;
}

} // namespace qmk
