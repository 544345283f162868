// A grade's result.csv as the correction and report windows read it: its lines, the correction list and
// its save, and the report listing with a sort.
#include "CorrectionList.h"
#include "FuzzInput.h"
#include "ResultFile.h"
#include "ResultListing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const qmk::ResultFileRead read = qmk::ParseResultFile(fuzz::Text(data, size));
    if (!read.content)
        return 0;
    for (const bool onlyMissed : {false, true})
        qmk::CorrectionList(*read.content, onlyMissed).fileBytes();
    qmk::ResultListing listing;
    listing.show(*read.content);
    listing.sortByHeader(qmk::ResultFileLine::kTotal);
    return 0;
}
