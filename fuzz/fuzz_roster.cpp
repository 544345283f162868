// The roster file StudentInfo/<grade>.csv read into the roster table.
#include "FuzzInput.h"
#include "RosterFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::WriteInput("StudentInfo/g.csv", data, size);
    static std::array<StudentEntry, CQMKApp::kRosterSlots> slots;
    qmk::LoadRosterSlots("g", slots);
    if (const auto students = qmk::ReadRoster("g"))
        for (const StudentEntry& student : *students)
            qmk::InClass(student, 2);
    return 0;
}
