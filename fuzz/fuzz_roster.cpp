// The roster file StudentInfo/<grade>.csv read into the roster table, and the same bytes imported as a
// CSV file and as pasted text.
#include "ClassFilter.h"
#include "FuzzInput.h"
#include "RosterFile.h"
#include "StudentImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto path = fuzz::WriteInput("StudentInfo/g.csv", data, size);
    static std::array<StudentEntry, CQMKApp::kRosterSlots> slots;
    qmk::LoadRosterSlots("g", slots);
    if (const auto students = qmk::ReadRoster("g"))
        for (const StudentEntry& student : *students)
            for (const char* filter : {"2", "高二(3)班"})
                qmk::ClassFilter::FromText(filter).takes(student.strClass);
    qmk::ImportFromCsv(path, 4);
    for (const auto separator : {qmk::TextSeparator::Tab, qmk::TextSeparator::Comma, qmk::TextSeparator::Blank})
        qmk::ImportFromPastedText(qmk::NormalizePastedText(fuzz::Text(data, size), separator), separator, 4);
    return 0;
}
