// Every section and key of qmk.ini, with the list sizes and the values the program ships with.
#pragma once

#include <string_view>

namespace qmk::settings {

inline constexpr std::string_view kFile = "qmk.ini";

struct Key {
    std::string_view section;
    std::string_view key;
};

// A single value sits in a section of the same name as its key.
constexpr Key Single(std::string_view name) { return {name, name}; }

inline constexpr std::string_view kTrue = "TRUE";
inline constexpr std::string_view kFalse = "FALSE";
inline constexpr std::string_view kNull = "null"; // default of string reads; marks a free list slot

// Exam-wide values.
inline constexpr Key AutoBackupNum = Single("AutoBackupNum");
inline constexpr Key BackGroundChange = Single("BackGroundChange");
inline constexpr Key CodeNum = Single("CodeNum");

// Lists: numbered keys "1".."25" (the sheet types up to "45").
inline constexpr std::string_view GradeList = "GradeList";
inline constexpr std::string_view SubjectList = "SubjectList";
inline constexpr std::string_view GradeStudentInfoIn = "GradeStudentInfoIn";
inline constexpr std::string_view CardTypeList = "CardTypeList";
inline constexpr int kListKeys = 25;          // keys every writer and most readers use
inline constexpr int kEntryListKeys = 45;     // keys the answer-key entry reads
inline constexpr int kNameBufferBytes = 13;   // grade and subject names: 12 bytes
inline constexpr int kCardTypeBufferBytes = 20;

// The last answer-key entry.
inline constexpr Key LastGrade{"LastTime", "grade"};
inline constexpr Key LastSubject{"LastTime", "subject"};
inline constexpr Key LastCardType{"LastTime", "cardtype"};

// Recognition settings.
inline constexpr Key BlackBorderCut = Single("BlackBorderCut");
inline constexpr Key BlackBorderCutValue = Single("BlackBorderCutValue");
inline constexpr Key BlackBorderCutCorner = Single("BlackBorderCutCorner");
inline constexpr Key BlackBorderCutCornerScale = Single("BlackBorderCutCornerScale");
inline constexpr Key CornerArea = Single("CornerArea");
inline constexpr Key PicCut = Single("PicCut");
inline constexpr Key UpCutValue{"CutValue", "UpCutValue"};
inline constexpr Key DownCutValue{"CutValue", "DownCutValue"};
inline constexpr Key LeftCutValue{"CutValue", "LeftCutValue"};
inline constexpr Key RightCutValue{"CutValue", "RightCutValue"};
inline constexpr Key PicCutColor = Single("PicCutColor");
inline constexpr Key EdgeScale = Single("EdgeScale");
inline constexpr Key LineGap = Single("LineGap");
inline constexpr Key PixelPrecision = Single("PixelPrecision");
inline constexpr Key AnglePrecision = Single("AnglePrecision");
inline constexpr Key UDAngleTolerance = Single("UDAngleTolerance");
inline constexpr Key LRAngleTolerance = Single("LRAngleTolerance");
inline constexpr Key ScaleTolerance = Single("ScaleTolerance");
inline constexpr Key Algo = Single("Algo");

// Defaults of the recognition settings where a reader names one.
inline constexpr std::string_view kDefaultCornerArea = "300";
inline constexpr std::string_view kDefaultEdgeScale = "0.5";
inline constexpr std::string_view kDefaultLineGap = "10";
inline constexpr std::string_view kDefaultPixelPrecision = "1";
inline constexpr std::string_view kDefaultAnglePrecision = "180";
inline constexpr std::string_view kDefaultAngleTolerance = "5";
inline constexpr std::string_view kDefaultScaleTolerance = "5"; // one default for every reader

// Addresses and names of our own that the program shows or uses.
inline constexpr Key SupportAddress{"Links", "support"};
inline constexpr Key HomePage{"Links", "homepage"};
inline constexpr std::string_view kDefaultSupportAddress = "https://tavrin.example/support";
inline constexpr std::string_view kDefaultHomePage = "https://tavrin.example/";

// Program values with a fallback when the file is missing or out of range.
inline constexpr int kDefaultAutoBackupNum = 50;
inline constexpr int kDefaultCodeNum = 4;

// --- Collaboration ---
// The server address the collaboration window offers for joining: a private network address.
inline constexpr Key CollabServerAddress{"Collab", "server"};
inline constexpr std::string_view kDefaultCollabServerAddress = "192.168.1.100";
inline constexpr int kAddressBufferBytes = 16; // a dotted IPv4 address and its end

// --- Software update and help pages ---
// Where newer versions are published, the version file of each software name there, and the
// updater program (relative to the working directory) that is started to install one.
inline constexpr Key UpdateLocation{"Update", "location"};
inline constexpr Key UpdaterProgram{"Update", "updater"};
inline constexpr std::string_view UpdateVersionFile = "UpdateVersionFile"; // key: the software name
inline constexpr std::string_view kDefaultUpdateLocation = "https://tavrin.example/update/";
inline constexpr std::string_view kDefaultUpdaterProgram = "update";
struct DefaultVersionFile {
    std::string_view softName;
    std::string_view versionFile;
};
inline constexpr DefaultVersionFile kDefaultVersionFiles[] = {
    {"Tavrin摄像头阅卷系统", "qmkversion.ini"},
};
inline constexpr int kUpdateTextBufferBytes = 200; // addresses and program names

} // namespace qmk::settings
