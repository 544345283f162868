// The zip container of an .xlsx workbook, opened through libzip once its end records claim no more than a
// workbook's directory.
#include "XlsxArchive.h"

#include "SpreadsheetReader.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace qmk {
namespace {

// The end record, the zip64 locator just before it, and the zip64 end record the locator points to.
constexpr std::string_view kEndSignature("PK\x05\x06", 4);
constexpr std::string_view kLocatorSignature("PK\x06\x07", 4);
constexpr std::string_view kZip64EndSignature("PK\x06\x06", 4);
constexpr std::size_t kEndBytes = 22;
constexpr std::size_t kLocatorBytes = 20;
constexpr std::size_t kZip64EndBytes = 56;
// libzip looks for end records in as much of the file's tail as the longest comment needs.
constexpr std::size_t kSearchedTail = 65535 + kEndBytes + kLocatorBytes;

// `bytes` little-endian bytes at `at`.
std::uint64_t Number(std::string_view record, std::size_t at, std::size_t bytes)
{
    std::uint64_t value = 0;
    for (std::size_t i = bytes; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(record[at + i]);
    return value;
}

// What one end record says of the directory it closes.
struct DirectoryClaim {
    std::uint64_t entries = 0;
    std::uint64_t bytes = 0;
    std::uint64_t offset = 0;
};

// The claim of the end record at `at` in the tail; a zip64 end record, where a locator points to one,
// claims for it as far as it claims more.
DirectoryClaim ClaimOf(std::string_view tail, std::size_t at, XlsxArchiveFile& file)
{
    const std::string_view end = tail.substr(at, kEndBytes);
    DirectoryClaim claim{Number(end, 10, 2), Number(end, 12, 4), Number(end, 16, 4)};
    if (at < kLocatorBytes || tail.substr(at - kLocatorBytes, kLocatorBytes).substr(0, 4) != kLocatorSignature)
        return claim;
    const auto zip64 = file.read(Number(tail, at - kLocatorBytes + 8, 8), kZip64EndBytes);
    if (!zip64 || !zip64->starts_with(kZip64EndSignature))
        return claim;
    return {std::max(claim.entries, Number(*zip64, 32, 8)), std::max(claim.bytes, Number(*zip64, 40, 8)),
            Number(*zip64, 48, 8)};
}

// Whether the end records in the tail claim, all together, no more than a workbook's directory. Only a
// record whose directory lies inside the file can make libzip read one.
bool DirectoryWithinBounds(XlsxArchiveFile& file)
{
    const std::uint64_t tailStart = file.size() - std::min<std::uint64_t>(file.size(), kSearchedTail);
    const auto tail = file.read(tailStart, static_cast<std::size_t>(file.size() - tailStart));
    if (!tail)
        return false;
    std::uint64_t entries = 0;
    std::uint64_t bytes = 0;
    for (std::size_t at = tail->find(kEndSignature); at != std::string::npos && at + kEndBytes <= tail->size();
         at = tail->find(kEndSignature, at + 1)) {
        const DirectoryClaim claim = ClaimOf(*tail, at, file);
        if (claim.bytes > file.size() || claim.offset > file.size() - claim.bytes)
            continue;
        entries += claim.entries;
        bytes += claim.bytes;
        if (entries > kMaxXlsxEntries || bytes > kMaxXlsxDirectoryBytes)
            return false;
    }
    return true;
}

} // namespace

OpenedXlsxArchive OpenXlsxArchive(const std::filesystem::path& path)
{
    XlsxArchiveFile file(path);
    return OpenXlsxArchive(file);
}

OpenedXlsxArchive OpenXlsxArchive(XlsxArchiveFile& file)
{
    if (!file.readable())
        return {nullptr, spreadsheet_error::kCannotOpen};
    if (!DirectoryWithinBounds(file))
        return {nullptr, spreadsheet_error::kDamaged};
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = file.toSource(error);
    XlsxArchive archive(source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr);
    const int code = zip_error_code_zip(&error);
    zip_error_fini(&error);
    if (!archive) {
        if (source)
            zip_source_free(source);
        return {nullptr, code == ZIP_ER_OPEN || code == ZIP_ER_READ ? spreadsheet_error::kCannotOpen
                                                                    : spreadsheet_error::kDamaged};
    }
    return {std::move(archive), nullptr};
}

} // namespace qmk
