// qmk-xls-reader WORKBOOK COLUMNS: reads the first sheet of an .xls workbook and writes its cells to
// standard output as a cell stream. The program runs it as a short-lived child under time and memory
// limits, so that a fault of its reader on a hostile file cannot touch the teacher's work.
#include "XlsCellStream.h"
#include "XlsFirstSheet.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const int columns = std::atoi(argv[2]);
    const qmk::FirstSheet sheet = qmk::ReadXlsFirstSheet(argv[1], columns);
    return WriteAll(STDOUT_FILENO, qmk::EncodeCellStream(sheet)) ? 0 : 1;
}
