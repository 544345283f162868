// The settings file: lookups and rewrites of a qmk.ini of any content.
#include "FuzzInput.h"
#include "ProfileFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const qmk::ProfileFile file(fuzz::WriteInput("qmk.ini", data, size));
    file.readString("Algo", "Algo", "null", 255);
    file.readString("GradeList", "1", "null", 13);
    file.readInt("AutoBackup", "AutoBackup", 10);
    file.readString("CardTypeList", "45", "null", 64);
    file.write("GradeList", "2", "初二");
    file.write("LastTime", "LastGrade", std::nullopt);
    file.write("新节", "键", "");
    return 0;
}
