// The camera recognition settings of qmk.ini: what the settings dialog shows, restores and stores.
#pragma once

#include "SettingsKeys.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qmk {

// The drop-down lists, in the order of the table below.
enum RecognitionList : std::size_t {
    CornerScaleList,
    EdgeScaleList,
    LineGapList,
    PixelPrecisionList,
    AnglePrecisionList,
    UDAngleToleranceList,
    LRAngleToleranceList,
    ScaleToleranceList,
    kRecognitionListCount
};

struct RecognitionListSpec {
    int controlId;
    settings::Key key;
    std::vector<std::string> items;  // in display order
    std::string_view missing;        // shown when the key is missing ("" selects nothing)
    std::string_view restore;        // selected by "restore"; "" keeps the selection
};
const std::array<RecognitionListSpec, kRecognitionListCount>& RecognitionLists();

// The crop margins, up, down, left, right: edits 1199..1202 in section [CutValue].
inline constexpr std::size_t kMarginCount = 4;
struct RecognitionMarginSpec {
    int controlId;
    settings::Key key;
};
const std::array<RecognitionMarginSpec, kMarginCount>& RecognitionMargins();

// The border correction value the spin control steps through.
inline constexpr int kBorderValueMin = 1;
inline constexpr int kBorderValueMax = 15;
// The spin arrows step by one and stop only on reaching the end they point to.
int BorderSpinUp(int value);
int BorderSpinDown(int value);

// What the dialog's controls hold: edit texts as typed, list selections as item texts ("" for none).
struct RecognitionForm {
    bool picCut = false;
    std::array<std::string, kMarginCount> margins;
    bool picCutWhite = false;
    bool blackBorderCut = false;
    int blackBorderCutValue = 0;
    bool blackBorderCutCorner = false;
    std::string cornerArea;
    std::array<std::string, kRecognitionListCount> lists;
};

// The form as the working directory's qmk.ini gives it, missing keys shown as the table says.
RecognitionForm LoadRecognitionForm();

// The initial settings: boxes unchecked, margins 10, corner area 1500 and the lists' restore values;
// colour, border value and corner scale keep theirs.
void RestoreRecognitionDefaults(RecognitionForm& form);

// The values camera grading runs with, as the last save stored them.
struct RecognitionValues {
    int m_bBlackBorderCut = 0;
    int m_nBlackBorderCutValue = 0;
    int m_bPicCut = 0;
    int m_bBlackBorderCutCorner = 0;
    std::string m_strUpCutValue;
    std::string m_strDownCutValue;
    std::string m_strLeftCutValue;
    std::string m_strRightCutValue;
    std::string m_strPicCutColor;
    std::string m_strCornerScale;
    std::string m_strEdgeScale;
    std::string m_strLineGap;
    std::string m_strPixelPrecision;
    std::string m_strAnglePrecision;
    int m_nCornerArea = 0;
    int m_nUDAngleTolerance = 0;
    int m_nLRAngleTolerance = 0;
    int m_nScaleTolerance = 0;
};

// Writes every key of the form to the working directory's qmk.ini and returns what was written. The
// caller has checked the border value against its range.
RecognitionValues SaveRecognitionForm(const RecognitionForm& form);

} // namespace qmk
