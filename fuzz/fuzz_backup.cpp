// The running backup interrupt.bak: key lines, the record part, and its rows placed into a table.
#include "FuzzInput.h"

#include "BackupRestore.h"
#include "QMKApp.h"
#include "ResultTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    BackupRestore::Parsed parsed = BackupRestore::Parse(fuzz::Text(data, size));
    if (!parsed.backup)
        return 0;
    static CQMKApp app;
    ResultTable table;
    parsed.backup->applyKey(app);
    std::move(*parsed.backup).applyRows(table);
    return 0;
}
