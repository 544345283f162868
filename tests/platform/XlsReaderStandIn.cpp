// A stand-in for the .xls reading helper that behaves as a word in its "workbook" says: abort, hang,
// allocate (past any memory limit), garbage, flood (output without end), exit3; a workbook with none
// of them gives one well-formed cell.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

void Write(const std::string& bytes)
{
    if (::write(STDOUT_FILENO, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    std::ifstream in(argv[1], std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string what;
    for (const char* word : {"abort", "hang", "allocate", "garbage", "flood", "exit3"})
        if (content.find(word) != std::string::npos)
            what = word;
    if (what == "abort")
        std::abort();
    if (what == "hang")
        for (;;)
            ::pause();
    if (what == "allocate") {
        std::vector<char*> blocks;
        for (;;) {
            blocks.push_back(new char[1 << 24]);
            std::memset(blocks.back(), 1, 1 << 24);
        }
    }
    if (what == "garbage") {
        Write("QXC1Zjunk");
        return 0;
    }
    if (what == "flood") {
        const std::string block(1 << 16, 'x');
        for (;;)
            Write(block);
    }
    if (what == "exit3") {
        Write(std::string("QXC1D", 5));
        return 3;
    }
    Write(std::string("QXC1C\x01\0\0\0\0\0\0\0\x04\0\0\0" "0101D", 22));
    return 0;
}
