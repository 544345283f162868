// The running backup interrupt.bak: key lines, the record part, and its rows placed into a table.
#include "FuzzInput.h"

#include "BackupRestore.h"
#include "Gbk.h"
#include "QMKApp.h"
#include "ResultTable.h"
#include "TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto backup = BackupRestore::Parse(qmk::SplitLines(qmk::FromGbk(fuzz::Text(data, size))));
    if (!backup)
        return 0;
    static CQMKApp app;
    ResultTable table;
    backup->applyKey(app);
    std::move(*backup).applyRows(table);
    return 0;
}
