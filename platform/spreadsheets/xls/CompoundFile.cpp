// The streams of a compound document, the container an .xls workbook is kept in.
#include "CompoundFile.h"

#include "ByteCursor.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace qmk {
namespace {

// The eight bytes every compound document begins with; open() refuses a file without them.
constexpr std::string_view kSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
constexpr std::size_t kHeaderBytes = 512;
// The header itself lists the first 109 FAT sectors; a longer FAT continues in DIFAT sectors.
constexpr std::size_t kHeaderDifatEntries = 109;
// Each directory entry takes 128 bytes, its UTF-16 name in the first 64 of them.
constexpr std::size_t kEntryBytes = 128;
constexpr std::size_t kEntryNameBytes = 64;
// Sector numbers from this one up mark the end of a chain, a free sector or a table's own sectors.
constexpr std::uint32_t kLastSector = 0xFFFFFFF9;
constexpr std::uint8_t kStreamEntry = 2;
constexpr std::uint8_t kRootEntry = 5;

using SectorTable = std::vector<std::uint32_t>;

// Reads an unsigned little-endian value of 2, 4 or 8 bytes at `at`; any other size reads one byte.
// An offset past the end gives nothing.
std::optional<std::uint64_t> LittleEndian(std::string_view bytes, std::size_t at, std::size_t size)
{
    if (at > bytes.size())
        return std::nullopt;
    ByteCursor cursor(bytes.substr(at));
    if (size == 8)
        return cursor.read<std::uint64_t>();
    if (size == 4)
        return cursor.read<std::uint32_t>();
    if (size == 2)
        return cursor.read<std::uint16_t>();
    return cursor.read<std::uint8_t>();
}

// A table of sector numbers, four bytes each.
SectorTable TableOf(std::string_view bytes)
{
    SectorTable table;
    ByteCursor cursor(bytes);
    while (const std::optional<std::uint32_t> entry = cursor.read<std::uint32_t>())
        table.push_back(*entry);
    return table;
}

// One directory entry: its name up to the first NUL, its type, its first sector and its size in
// bytes.
struct Entry {
    std::u16string name;
    std::uint8_t type;
    std::uint32_t start;
    std::uint64_t size;
};

// open() parses the header and the FAT and must succeed before stream(), which reads the directory
// afresh on each call. m_bytes is only viewed, so the caller's buffer must outlive the object.
class Document {
public:
    explicit Document(std::string_view bytes) : m_bytes(bytes) {}

    bool open();
    std::optional<std::string> stream(std::initializer_list<std::u16string_view> names) const;

private:
    // The sectors after the header's own: a 1536-byte file of 512-byte sectors gives (1536 + 511)
    // / 512 - 1 = 2, and a partial last sector counts.
    std::size_t sectorCount() const { return (m_bytes.size() + m_sectorSize - 1) / m_sectorSize - 1; }
    // The sector's bytes, short only at the end of the file; nothing past it.
    std::optional<std::string_view> sector(std::uint32_t number) const;
    // The sectors of the chain from `first` through `table`, no more than the file has: nothing when the
    // chain leaves the table, loops or runs longer.
    std::optional<std::vector<std::uint32_t>> chain(const SectorTable& table, std::uint32_t first, std::size_t most) const;
    // The first `size` bytes of the chain from `first`, of units of `unit` bytes taken from `units`.
    template <typename Unit>
    std::optional<std::string> read(const SectorTable& table, std::uint32_t first, std::uint64_t size,
                                    std::size_t unit, Unit units) const;
    std::optional<std::string> readSectors(std::uint32_t first, std::uint64_t size) const;
    std::optional<std::vector<Entry>> entries() const;

    std::string_view m_bytes;
    std::size_t m_sectorSize = 512;
    bool m_version4 = false;
    SectorTable m_fat;
    std::uint32_t m_directory = 0;
    std::uint32_t m_miniFat = 0;
    // Streams smaller than this lie in the mini stream; open() takes the value from the header.
    std::uint64_t m_miniCutoff = 4096;
    std::size_t m_miniSectorSize = 64;
};

std::optional<std::string_view> Document::sector(std::uint32_t number) const
{
    // Sector 0 follows the header's sector: with 512-byte sectors, sector 3 starts at byte 2048.
    // The 64-bit product keeps a large number from wrapping.
    const std::uint64_t offset = (std::uint64_t{number} + 1) * m_sectorSize;
    if (offset >= m_bytes.size())
        return std::nullopt;
    return m_bytes.substr(static_cast<std::size_t>(offset), m_sectorSize);
}

std::optional<std::vector<std::uint32_t>> Document::chain(const SectorTable& table, std::uint32_t first,
                                                         std::size_t most) const
{
    std::vector<std::uint32_t> sectors;
    // The walk ends at the first number above kLastSector. table[at] is indexed only after the
    // bounds test below, and a chain of distinct sectors is never longer than `most`, so the count
    // catches a loop.
    for (std::uint32_t at = first; at <= kLastSector; at = table[at]) {
        if (at >= table.size() || sectors.size() >= most)
            return std::nullopt;
        sectors.push_back(at);
    }
    return sectors;
}

template <typename Unit>
std::optional<std::string> Document::read(const SectorTable& table, std::uint32_t first, std::uint64_t size,
                                          std::size_t unit, Unit units) const
{
    // A stream claimed longer than the whole file is refused before any walk or allocation.
    if (size > m_bytes.size())
        return std::nullopt;
    const std::optional<std::vector<std::uint32_t>> sectors = chain(table, first, table.size());
    if (!sectors)
        return std::nullopt;
    std::string bytes;
    for (const std::uint32_t number : *sectors) {
        if (bytes.size() >= size)
            break;
        const std::optional<std::string_view> part = units(number);
        // Each unit must hold only what is still wanted: for size 1000 in 512-byte units the
        // second needs just 488 bytes, so a short last sector of the file still serves.
        if (!part || part->size() < std::min<std::uint64_t>(unit, size - bytes.size()))
            return std::nullopt;
        bytes.append(part->substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(unit, size - bytes.size()))));
    }
    // A chain that ends before `size` bytes is refused; sectors beyond `size` are never read
    // because of the break above.
    if (bytes.size() < size)
        return std::nullopt;
    return bytes;
}

std::optional<std::string> Document::readSectors(std::uint32_t first, std::uint64_t size) const
{
    return read(m_fat, first, size, m_sectorSize, [&](std::uint32_t number) { return sector(number); });
}

bool Document::open()
{
    // The header's 512 bytes are present after this test, so the reads of its fields below are
    // dereferenced unchecked.
    if (m_bytes.size() < kHeaderBytes || !m_bytes.starts_with(kSignature))
        return false;
    const auto shift = LittleEndian(m_bytes, 0x1E, 2), miniShift = LittleEndian(m_bytes, 0x20, 2);
    // Only 512- or 4096-byte sectors (shift 9 or 12) and 64-byte mini sectors are taken; a missing
    // value compares unequal and is refused as well.
    if (shift != 9 && shift != 12)
        return false;
    if (miniShift != 6)
        return false;
    m_sectorSize = std::size_t{1} << *shift;
    m_version4 = *shift == 12;
    // Header fields: the FAT's sector count at 0x2C, the first directory sector at 0x30, the mini
    // stream cutoff at 0x38, the first mini FAT sector at 0x3C and the first DIFAT sector at 0x44.
    const std::uint64_t fatSectors = *LittleEndian(m_bytes, 0x2C, 4);
    m_directory = static_cast<std::uint32_t>(*LittleEndian(m_bytes, 0x30, 4));
    m_miniCutoff = *LittleEndian(m_bytes, 0x38, 4);
    m_miniFat = static_cast<std::uint32_t>(*LittleEndian(m_bytes, 0x3C, 4));
    std::uint32_t difat = static_cast<std::uint32_t>(*LittleEndian(m_bytes, 0x44, 4));
    // A count above the file's sectors is refused, which bounds both gathering loops below.
    if (fatSectors > sectorCount())
        return false;
    // The FAT's sectors: the first 109 listed in the header, the others in a chain of DIFAT sectors.
    std::vector<std::uint32_t> fat;
    for (std::size_t i = 0; i < kHeaderDifatEntries && fat.size() < fatSectors; ++i)
        fat.push_back(static_cast<std::uint32_t>(*LittleEndian(m_bytes, 0x4C + 4 * i, 4)));
    for (std::size_t hops = 0; fat.size() < fatSectors; ++hops) {
        const std::optional<std::string_view> part = difat <= kLastSector ? sector(difat) : std::nullopt;
        // More hops than the file has sectors means the DIFAT chain loops.
        if (!part || part->size() < m_sectorSize || hops > sectorCount())
            return false;
        // A DIFAT sector holds sectorSize / 4 - 1 numbers, with the next DIFAT sector in its last
        // four bytes: 127 numbers in a 512-byte sector.
        const std::size_t entries = m_sectorSize / 4 - 1;
        for (std::size_t i = 0; i < entries && fat.size() < fatSectors; ++i)
            fat.push_back(static_cast<std::uint32_t>(*LittleEndian(*part, 4 * i, 4)));
        difat = static_cast<std::uint32_t>(*LittleEndian(*part, 4 * entries, 4));
    }
    std::string table;
    for (const std::uint32_t number : fat) {
        const std::optional<std::string_view> part = sector(number);
        // Every FAT sector must be whole. The table is their bytes back to back, so entry n gives
        // the sector after sector n.
        if (!part || part->size() < m_sectorSize)
            return false;
        table.append(*part);
    }
    m_fat = TableOf(table);
    return true;
}

std::optional<std::vector<Entry>> Document::entries() const
{
    const std::optional<std::vector<std::uint32_t>> sectors = chain(m_fat, m_directory, m_fat.size());
    // An empty directory has no root entry, and stream() reads front() without a check.
    if (!sectors || sectors->empty())
        return std::nullopt;
    std::vector<Entry> entries;
    for (const std::uint32_t number : *sectors) {
        const std::optional<std::string_view> part = sector(number);
        if (!part || part->size() < m_sectorSize)
            return std::nullopt;
        for (std::size_t at = 0; at + kEntryBytes <= part->size(); at += kEntryBytes) {
            const std::string_view entry = part->substr(at, kEntryBytes);
            // The name's byte count at 64 includes its terminating NUL and is capped at the 64
            // name bytes; the type is at 66, the first sector at 116 and the size at 120.
            const std::size_t nameBytes = std::min<std::size_t>(*LittleEndian(entry, 64, 2), kEntryNameBytes);
            Entry read{{}, static_cast<std::uint8_t>(*LittleEndian(entry, 66, 1)),
                       static_cast<std::uint32_t>(*LittleEndian(entry, 116, 4)), *LittleEndian(entry, 120, 8)};
            // Version 3 documents keep the high half of the size undefined.
            if (!m_version4)
                read.size &= 0xFFFFFFFF;
            for (std::size_t unit = 0; unit + 2 <= nameBytes; unit += 2) {
                const auto character = static_cast<char16_t>(*LittleEndian(entry, unit, 2));
                if (character == 0)
                    break;
                read.name.push_back(character);
            }
            entries.push_back(std::move(read));
        }
    }
    return entries;
}

// Compares ASCII letters without regard to case and every other UTF-16 unit exactly, so "WORKBOOK"
// matches "Workbook".
bool SameName(std::u16string_view a, std::u16string_view b)
{
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) {
               return lower(x) == lower(y);
           });
}

std::optional<std::string> Document::stream(std::initializer_list<std::u16string_view> names) const
{
    const std::optional<std::vector<Entry>> all = entries();
    // Entry 0 must be the root, whose chain holds the mini stream used below.
    if (!all || all->front().type != kRootEntry)
        return std::nullopt;
    // Names are tried in order. The first name found is read, and when that read fails no later
    // name is tried.
    for (const std::u16string_view name : names) {
        const auto found = std::ranges::find_if(*all, [&](const Entry& entry) {
            return entry.type == kStreamEntry && SameName(entry.name, name);
        });
        if (found == all->end())
            continue;
        if (found->size >= m_miniCutoff)
            return readSectors(found->start, found->size);
        // A small stream lies in the mini stream, the root entry's chain, in mini sectors of its own table.
        const Entry& root = all->front();
        const std::optional<std::string> mini = readSectors(root.start, root.size);
        // The mini FAT's length in sectors comes from its FAT chain, and every one of those whole
        // sectors is read.
        const std::optional<std::vector<std::uint32_t>> miniFatSectors = chain(m_fat, m_miniFat, m_fat.size());
        if (!mini || !miniFatSectors)
            return std::nullopt;
        const std::optional<std::string> miniFatBytes = readSectors(m_miniFat, miniFatSectors->size() * m_sectorSize);
        if (!miniFatBytes)
            return std::nullopt;
        const SectorTable miniFat = TableOf(*miniFatBytes);
        return read(miniFat, found->start, found->size, m_miniSectorSize, [&](std::uint32_t number) {
            // Mini sector n starts n * 64 bytes into the mini stream: mini sector 5 starts at byte
            // 320.
            const std::uint64_t offset = std::uint64_t{number} * m_miniSectorSize;
            return offset < mini->size() ? std::optional(std::string_view(*mini).substr(offset, m_miniSectorSize))
                                         : std::nullopt;
        });
    }
    return std::nullopt;
}

} // namespace

// Any failure to open the header and FAT or to find and read a stream gives nothing.
std::optional<std::string> CompoundStream(std::string_view document, std::initializer_list<std::u16string_view> names)
{
    Document opened(document);
    if (!opened.open())
        return std::nullopt;
    return opened.stream(names);
}

} // namespace qmk
