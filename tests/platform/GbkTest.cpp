// GBK conversion and byte counting at the file boundary.
#include "Gbk.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <iconv.h>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace qmk;

TEST(Gbk, RoundTripsChineseAndCountsBytes)
{
    const std::string text = "初一,张三,3班";
    const std::string gbk = ToGbk(text);
    EXPECT_EQ(gbk.size(), 13u); // 5 Chinese characters of 2 bytes, 2 commas, a digit
    EXPECT_EQ(static_cast<unsigned char>(gbk[0]), 0xB3u); // 初 = B3 F5
    EXPECT_EQ(FromGbk(gbk), text);
    EXPECT_EQ(GbkByteLength("初一年级abc"), 11u);
}

TEST(Gbk, BadInputNeverFails)
{
    EXPECT_EQ(ToGbk("a😀b"), "a?b");
    // A broken UTF-8 sequence costs only its own bytes, never the characters after it.
    const std::pair<std::string, std::string> broken[] = {
        {"\xE4" "ab,c", "?ab,c"}, {"x\xE5\x88" ",1", "x?,1"}, {"\xF0\x9F" "12", "?12"}, {"\x80" "a", "?a"}};
    for (const auto& [utf8, gbk] : broken)
        EXPECT_EQ(ToGbk(utf8), gbk);
    EXPECT_EQ(FromGbk("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
}

TEST(Gbk, TruncationStopsBeforeASplitCharacter)
{
    EXPECT_EQ(TruncateToGbkBytes("初一初二初三", 12), "初一初二初三");
    EXPECT_EQ(TruncateToGbkBytes("初一初二初三", 11), "初一初二初");
    EXPECT_EQ(TruncateToGbkBytes("a初一", 2), "a");
    EXPECT_EQ(TruncateToGbkBytes("abc", 0), "");
}

TEST(Gbk, FindsTheFirstCharacterItCannotHold)
{
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"阿卜杜热合曼·阿卜杜克热木·买买提", std::nullopt}, {"Tavrin 3班", std::nullopt}, {"", std::nullopt},
        {"刘䶮", "䶮"}, {"a😀b😀", "😀"}, {"张\xEF\xBF\xBD", "\xEF\xBF\xBD"}, {"x\xE5\x88" ",1", "\xE5\x88"},
    };
    for (const auto& [utf8, lacking] : cases)
        EXPECT_EQ(FirstCharacterNotInGbk(utf8), lacking) << utf8;
}

// Text that other programs saved: their byte-order mark decides; without one, UTF-8 that holds more
// than ASCII is UTF-8 and anything else GBK. What no encoding can read becomes U+FFFD.
TEST(Gbk, ReadsOutsideTextInTheEncodingItWasSavedIn)
{
    const std::string replacement = "\xEF\xBF\xBD";
    const std::pair<std::string, std::string> cases[] = {
        {ToGbk("考号,姓名\r\n1,张三"), "考号,姓名\r\n1,张三"},
        {"考号,姓名\r\n1,张三", "考号,姓名\r\n1,张三"},
        {"\xEF\xBB\xBF" "1,张三", "1,张三"},
        {std::string("\xFF\xFE" "1\0,\0\x20\x5F\x09\x4E", 10), "1,张三"},
        {std::string("\xFE\xFF\0" "1\0,\x5F\x20\x4E\x09", 10), "1,张三"},
        {"0101,Tavrin,1", "0101,Tavrin,1"},
        // Also valid GBK, where it reads as three Chinese characters: a share of Chinese no larger.
        {"王李", "王李"},
        // GBK read as GB18030, so a character GBK lacks comes out as written.
        {"0101,\x95\x34\xB2\x35", "0101,𠮷"},
        // Not UTF-8 (an overlong "/", a surrogate, a sequence cut short), so GBK.
        {"\xC0\xAF", "蜡"},
        {ToGbk("张") + "\xED\xA0\xB0\xA1", "张頎啊"},
        {"\xE5\x88", "\xE9\x8D\x92"},
        // Broken units within the encoding the mark names.
        {"\xEF\xBB\xBF" "a\xE5\x88" "b", "a" + replacement + "b"},
        {std::string("\xFF\xFE" "a\0\x00\xD8" "b\0", 8), "a" + replacement + "b"},
        {std::string("\xFE\xFF\0" "a\0", 5), "a" + replacement},
    };
    for (const auto& [bytes, utf8] : cases)
        EXPECT_EQ(OutsideTextToUtf8(bytes), utf8) << bytes;
}

namespace {

// Whether iconv converts the whole of the bytes, stops at a sequence the end cuts short, or finds one
// it cannot convert.
enum class Conversion { Whole, CutShort, Invalid };

Conversion Convert(iconv_t descriptor, std::string_view bytes)
{
    iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char out[32];
    char* outAt = out;
    std::size_t outLeft = sizeof out;
    if (iconv(descriptor, &in, &inLeft, &outAt, &outLeft) != static_cast<std::size_t>(-1))
        return Conversion::Whole;
    return errno == EINVAL ? Conversion::CutShort : Conversion::Invalid;
}

// The GBK bytes of every character in GB2312's two-byte rows.
std::vector<std::string> Gb2312Characters()
{
    const iconv_t gb2312 = iconv_open("UTF-8", "GB2312");
    std::vector<std::string> characters;
    for (int lead = 0xA1; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            if (Convert(gb2312, bytes) == Conversion::Whole)
                characters.push_back(bytes);
        }
    }
    iconv_close(gb2312);
    return characters;
}

// Every pair of GB2312 characters whose GBK bytes are also valid UTF-8: a pair is, when its first
// character is valid UTF-8 and so is its second, or when its first is the start of a longer UTF-8
// sequence that the second completes.
std::vector<std::string> Gb2312PairsValidAsUtf8()
{
    const iconv_t utf8 = iconv_open("UTF-8", "UTF-8");
    const std::vector<std::string> characters = Gb2312Characters();
    std::vector<std::string> whole;
    std::vector<std::string> cutShort;
    for (const std::string& character : characters) {
        const Conversion conversion = Convert(utf8, character);
        if (conversion != Conversion::Invalid)
            (conversion == Conversion::Whole ? whole : cutShort).push_back(character);
    }
    std::vector<std::string> pairs;
    for (const std::string& first : whole)
        for (const std::string& second : whole)
            pairs.push_back(first + second);
    for (const std::string& first : cutShort) {
        for (const std::string& second : characters) {
            if (Convert(utf8, first + second) == Conversion::Whole)
                pairs.push_back(first + second);
        }
    }
    iconv_close(utf8);
    return pairs;
}

} // namespace

// A GBK name made only of characters whose bytes are also valid UTF-8 (谢韦: D0 BB CE A4, "лΤ" in
// UTF-8) is read as the Chinese it is, for every such pair of GB2312 characters.
TEST(Gbk, GbkTextThatIsAlsoValidUtf8ReadsAsChinese)
{
    const std::vector<std::string> pairs = Gb2312PairsValidAsUtf8();
    EXPECT_GT(pairs.size(), 1'000'000u);
    std::size_t misread = 0;
    for (const std::string& pair : pairs) {
        const std::string read = OutsideTextToUtf8(pair);
        if (read != FromGbk(pair) && ++misread <= 10)
            ADD_FAILURE() << FromGbk(pair) << " read as " << read;
    }
    EXPECT_EQ(misread, 0u);
    EXPECT_EQ(OutsideTextToUtf8(ToGbk("ID,Name,Class\r\n0101,谢韦,1\r\n")), "ID,Name,Class\r\n0101,谢韦,1\r\n");
}

namespace {

// Surnames, the most common and two compound ones, and characters of given names, as a school's roster holds them.
const std::vector<std::string> kSurnames{"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙",
    "马", "朱", "胡", "郭", "何", "高", "林", "罗", "郑", "梁", "谢", "宋", "唐", "许", "韩", "冯", "邓", "曹",
    "彭", "曾", "肖", "田", "董", "袁", "潘", "于", "蒋", "蔡", "余", "杜", "叶", "程", "苏", "魏", "吕", "丁",
    "任", "沈", "姚", "卢", "姜", "崔", "钟", "谭", "陆", "汪", "范", "金", "石", "廖", "贾", "夏", "韦", "付",
    "方", "白", "邹", "孟", "熊", "秦", "邱", "江", "尹", "薛", "闫", "段", "雷", "侯", "龙", "史", "陶", "黎",
    "贺", "顾", "毛", "郝", "龚", "邵", "万", "钱", "严", "覃", "武", "戴", "莫", "孔", "向", "汤", "欧阳", "上官"};
const std::vector<std::string> kGiven{"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳", "杰",
    "娟", "涛", "明", "超", "秀", "霞", "平", "刚", "桂", "英", "华", "玉", "萍", "红", "鹏", "辉", "建", "文",
    "宇", "浩", "欣", "怡", "子", "涵", "轩", "雨", "博", "梓", "晨", "一", "诺", "思", "佳", "嘉", "琪", "瑞",
    "铭", "泽", "鑫", "昊", "睿", "彤", "萱", "妍", "悦", "然", "阳", "婷", "雪", "琳", "晗", "煜", "皓", "璐"};
// Names as pinyin.
const std::vector<std::string> kPinyinGiven{"Wei", "Fang", "Na", "Min", "Jing", "Qiang", "Lei", "Jun", "Yang",
    "Tao", "Ming", "Chao", "Xia", "Hua", "Yu", "Hao", "Xin", "Yi", "Han", "Xuan", "Chen", "Nuo", "Si", "Jia"};
const std::vector<std::string> kPinyinSurnames{"Wang", "Li", "Zhang", "Liu", "Chen", "Yang", "Huang", "Zhao",
    "Wu", "Zhou", "Xu", "Sun", "Ma", "Zhu", "Hu", "Guo", "He", "Gao", "Lin", "Luo", "Zheng", "Liang", "Xie"};
// Characters of given names beyond the common ones (GB2312 level 2 and GBK's extensions), as parents choose them.
const std::vector<std::string> kRareGiven{"喆", "玥", "堃", "赟", "昇", "彧", "翀", "淏", "琰", "昱", "晟", "珺", "祎", "婕",
    "妤", "璟", "煊", "锴", "钰", "瑾", "骞", "翊", "炜", "烨", "熠", "珏", "琦", "璇", "赜", "昶", "暐", "焓"};

// Rosters as schools write them, generated: 1 to 40 students, a Chinese or an ASCII title, common names,
// and 0 to 2 of the symbols rosters hold beyond Chinese (a circled number or Roman numeral in a class, a
// middle dot in a name, a pinyin or French letter, a degree or plus-minus sign in a remark, full-width
// forms).
class RosterGenerator {
public:
    explicit RosterGenerator(unsigned seed) : m_random(seed) {}

    std::string roster(int students, bool chineseTitle, int symbols)
    {
        const bool remarks = pick(3) == 0;
        std::string text = chineseTitle ? (pick(2) ? "考号,姓名,班级" : "学号,姓名,班级") : "ID,Name,Class";
        if (remarks)
            text += chineseTitle ? ",备注" : ",Note";
        text += "\r\n";
        std::vector<int> symbolAt;
        for (int s = 0; s < symbols; ++s)
            symbolAt.push_back(pick(students));
        for (int student = 0; student < students; ++student) {
            std::string name = chineseTitle || pick(2) ? chineseName() : pinyinName();
            std::string className = pick(2) ? std::to_string(1 + pick(20)) : kGrades[pick(kGrades.size())] + std::to_string(1 + pick(12)) + "班";
            std::string remark = remarks && pick(2) ? kRemarks[pick(kRemarks.size())] : "";
            for (const int at : symbolAt) {
                if (at == student)
                    placeSymbol(name, className, remark, remarks);
            }
            text += std::to_string(20240101 + student) + "," + name + "," + className;
            if (remarks)
                text += "," + remark;
            text += "\r\n";
        }
        return text;
    }

private:
    std::size_t pick(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(m_random); }
    int pick(int count) { return static_cast<int>(pick(static_cast<std::size_t>(count))); }

    std::string chineseName()
    {
        std::string name = kSurnames[pick(kSurnames.size())];
        for (int i = 0, given = 1 + pick(2); i < given; ++i)
            name += kGiven[pick(kGiven.size())];
        return name;
    }
    std::string pinyinName() { return kPinyinGiven[pick(kPinyinGiven.size())] + " " + kPinyinSurnames[pick(kPinyinSurnames.size())]; }

    void placeSymbol(std::string& name, std::string& className, std::string& remark, bool remarks)
    {
        switch (pick(9)) {
        case 0: className = kGrades[pick(kGrades.size())] + kCircled[pick(kCircled.size())] + "班"; break;
        case 1: className = kGrades[pick(kGrades.size())] + kRoman[pick(kRoman.size())] + "班"; break;
        case 2: name = chineseName() + "·" + chineseName(); break;
        case 3: name = std::string(pick(2) ? "Lü" : "Lüe") + " " + kPinyinGiven[pick(kPinyinGiven.size())]; break;
        case 4: name = std::string(pick(2) ? "Zoé" : "Chloé") + " " + kPinyinSurnames[pick(kPinyinSurnames.size())]; break;
        case 5: (remarks ? remark : className) += "36.5°"; break;
        case 6: (remarks ? remark : className) += "±0.5"; break;
        case 7: className = kGrades[pick(kGrades.size())] + "（" + std::to_string(1 + pick(12)) + "）班"; break;
        default: className = kFullWidth[pick(kFullWidth.size())] + "班"; break;
        }
    }

    std::mt19937 m_random;
    const std::vector<std::string> kGrades{"初一", "初二", "初三", "高一", "高二", "高三", "七年级", "八年级"};
    const std::vector<std::string> kRemarks{"走读", "住校", "转入", "体育特长", "艺术生", "班长", "免考"};
    const std::vector<std::string> kCircled{"①", "②", "③", "④", "⑤", "⑥", "⑦", "⑧", "⑨", "⑩"};
    const std::vector<std::string> kRoman{"Ⅰ", "Ⅱ", "Ⅲ", "Ⅳ", "Ⅴ", "Ⅵ"};
    const std::vector<std::string> kFullWidth{"Ａ", "Ｂ", "１", "２", "３", "（甲）", "实验－１"};
};

struct Misread {
    int utf8 = 0;
    int gbk = 0;
    int rosters = 0;
};

// Reads each roster back from its UTF-8 and its GBK bytes; what comes back different is misread.
template <typename Make>
Misread MeasureRosters(int count, Make make)
{
    Misread misread;
    for (int i = 0; i < count; ++i) {
        const std::string roster = make(i);
        ++misread.rosters;
        if (OutsideTextToUtf8(roster) != roster && ++misread.utf8 <= 5)
            ADD_FAILURE() << "UTF-8 misread: " << roster << " as " << OutsideTextToUtf8(roster);
        const std::string gbk = ToGbk(roster);
        if (OutsideTextToUtf8(gbk) != roster && ++misread.gbk <= 5)
            ADD_FAILURE() << "GBK misread: " << roster << " as " << OutsideTextToUtf8(gbk);
    }
    return misread;
}

} // namespace

// The one decision measured on generated rosters in both encodings: 1 to 40 students, Chinese or ASCII
// titles, 0 to 2 symbols beyond Chinese, 20 rosters of each; and the cases the issue counted, a student
// under a Chinese title with a ① or a Ⅱ in the class, 200 of each.
TEST(Gbk, GeneratedRostersAreReadInTheEncodingTheyWereSavedIn)
{
    RosterGenerator generator(46);
    Misread all;
    for (int students = 1; students <= 40; ++students) {
        for (const bool chineseTitle : {true, false}) {
            for (int symbols = 0; symbols <= 2; ++symbols) {
                const Misread m = MeasureRosters(20, [&](int) { return generator.roster(students, chineseTitle, symbols); });
                all.utf8 += m.utf8;
                all.gbk += m.gbk;
                all.rosters += m.rosters;
            }
        }
    }
    std::cout << "generated rosters: " << all.rosters << " in each encoding, misread UTF-8 " << all.utf8 << ", GBK "
              << all.gbk << "\n";
    EXPECT_EQ(all.utf8, 0);
    EXPECT_EQ(all.gbk, 0);

    std::mt19937 random(46);
    const std::vector<std::string> names{"张三", "李四", "王芳", "刘伟", "陈静", "杨洋", "赵敏", "黄磊", "周杰", "吴桐",
                                         "徐明", "孙丽", "马超", "朱琳", "胡军", "郭靖", "何欣", "高远", "林涛", "罗娟"};
    for (const std::string symbol : {"①", "Ⅱ"}) {
        const Misread m = MeasureRosters(200, [&](int i) {
            const std::string& name = names[static_cast<std::size_t>(i) % names.size()];
            const std::string grade = std::vector<std::string>{"初一", "初二", "初三", "高一", "高二"}[random() % 5];
            return "考号,姓名,班级\r\n" + std::to_string(1001 + i) + "," + name + "," + grade + symbol + "班\r\n";
        });
        std::cout << "one student, Chinese title, " << symbol << " in the class: misread UTF-8 " << m.utf8 << " of "
                  << m.rosters << ", GBK " << m.gbk << "\n";
        EXPECT_EQ(m.utf8 + m.gbk, 0);
    }
}

// One student and no title line: the rosters whose bytes most often read both ways. Every surname with
// every given name, common or of GBK's extensions, under class numbers and classes written as text, and
// every name in pinyin with a middle dot between blanks, each saved in UTF-8 and in GBK. Misread, of
// 53,250 rosters in each encoding:
//
//   costs                                              UTF-8 read as GBK   GBK read as UTF-8
//   as built                                           0                   0
//   GBK's extensions costing 12                        26                  0
//   GBK's extensions costing 2, as common ones do      3,276               0
//   GBK's rows 81..A0 costing as user-defined areas    304                 0
//   a middle dot judged by the blanks beside it        1,104               0
TEST(Gbk, OneStudentRostersWithoutATitleAreReadInTheEncodingTheyWereSavedIn)
{
    std::vector<std::string> given = kGiven;
    given.insert(given.end(), kRareGiven.begin(), kRareGiven.end());
    std::vector<std::string> names;
    for (const std::string& surname : kSurnames)
        for (const std::string& name : given)
            names.push_back(surname + name);
    for (const std::string& surname : kPinyinSurnames)
        for (const std::string& name : kPinyinGiven)
            names.push_back(name + " · " + surname);
    const std::vector<std::string> classes{"3", "12", "高二(3)班", "Ⅲ班", "①班"};
    Misread misread;
    for (const std::string& name : names) {
        for (const std::string& className : classes) {
            const std::string roster = std::to_string(20240001 + misread.rosters % 999) + "," + name + "," + className
                                       + "\r\n";
            ++misread.rosters;
            misread.utf8 += OutsideTextToUtf8(roster) != roster;
            misread.gbk += OutsideTextToUtf8(ToGbk(roster)) != roster;
        }
    }
    std::cout << "one-student rosters: " << misread.rosters << " in each encoding, misread UTF-8 " << misread.utf8
              << ", GBK " << misread.gbk << "\n";
    EXPECT_EQ(misread.utf8, 0);
    EXPECT_EQ(misread.gbk, 0);
}

namespace {

// Whether GBK holds a Chinese character at the two bytes: GB2312's hanzi rows and GBK's extensions.
std::vector<bool> GbkHanziTable()
{
    const iconv_t gbk = iconv_open("UTF-8", "GBK");
    std::vector<bool> hanzi(0x10000);
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            const bool gb2312 = lead >= 0xB0 && lead <= 0xF7 && trail >= 0xA1;
            const bool extension = lead <= 0xA0 || (lead >= 0xAA && trail <= 0xA0);
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            hanzi[lead << 8 | trail] = (gb2312 || extension) && trail != 0x7F && Convert(gbk, bytes) == Conversion::Whole;
        }
    }
    iconv_close(gbk);
    return hanzi;
}

// The four-byte runs UTF-8 allows where a name of two GBK characters stands before a comma: two two-byte
// sequences, a three-byte one and an ASCII character, one four-byte sequence. Each row gives the range of
// each byte; the second byte of some leads is narrower (no overlong form, surrogate or code point beyond
// U+10FFFF).
struct Utf8Run {
    unsigned low[4];
    unsigned high[4];
};
constexpr Utf8Run kUtf8Runs[] = {
    {{0xC2, 0x80, 0xC2, 0x80}, {0xDF, 0xBF, 0xDF, 0xBF}}, {{0xE0, 0xA0, 0x80, 0x40}, {0xE0, 0xBF, 0xBF, 0x7E}},
    {{0xE1, 0x80, 0x80, 0x40}, {0xEC, 0xBF, 0xBF, 0x7E}}, {{0xED, 0x80, 0x80, 0x40}, {0xED, 0x9F, 0xBF, 0x7E}},
    {{0xEE, 0x80, 0x80, 0x40}, {0xEF, 0xBF, 0xBF, 0x7E}}, {{0xF0, 0x90, 0x80, 0x80}, {0xF0, 0xBF, 0xBF, 0xBF}},
    {{0xF1, 0x80, 0x80, 0x80}, {0xF3, 0xBF, 0xBF, 0xBF}}, {{0xF4, 0x80, 0x80, 0x80}, {0xF4, 0x8F, 0xBF, 0xBF}},
};

// Every `sample`th name of two GBK characters whose four bytes are well-formed UTF-8.
std::vector<std::string> GbkNamesValidAsUtf8(int sample)
{
    const std::vector<bool> hanzi = GbkHanziTable();
    std::vector<std::string> names;
    int seen = 0;
    for (const Utf8Run& run : kUtf8Runs) {
        for (unsigned b0 = run.low[0]; b0 <= run.high[0]; ++b0)
            for (unsigned b1 = run.low[1]; b1 <= run.high[1]; ++b1)
                for (unsigned b2 = run.low[2]; b2 <= run.high[2]; ++b2)
                    for (unsigned b3 = run.low[3]; b3 <= run.high[3]; ++b3)
                        if (hanzi[b0 << 8 | b1] && hanzi[b2 << 8 | b3] && seen++ % sample == 0)
                            names.push_back({static_cast<char>(b0), static_cast<char>(b1), static_cast<char>(b2),
                                             static_cast<char>(b3)});
    }
    return names;
}

} // namespace

// A GBK roster line of two Chinese characters of any kind whose bytes are also valid UTF-8, every eighth of
// them: most that read as UTF-8 are of two extension characters, which no parent gives, the UTF-8 reading
// of their bytes costing less (ties among them are GBK names). Misread, of 973,680:
//
//   costs and decision                                 GBK read as UTF-8
//   as built                                           28,173
//   a tie read as UTF-8                                28,393
//   GBK's extensions costing 4                         28,393
//   GBK's extensions costing 12                        277,985
//   GBK's rows 81..A0 costing as user-defined areas    55,394
TEST(Gbk, GbkNamesOfAnyTwoCharactersThatAreAlsoValidUtf8MostlyReadAsGbk)
{
    constexpr long kMisreadNames = 28'173;
    const std::vector<std::string> names = GbkNamesValidAsUtf8(8);
    long misread = 0;
    long undecided = 0;
    for (const std::string& name : names) {
        const OutsideText read = ReadOutsideText("0101," + name + ",1\r\n");
        misread += read.utf8 != "0101," + FromGbk(name) + ",1\r\n";
        undecided += read.undecided;
    }
    std::cout << "GBK names valid as UTF-8: " << names.size() << ", misread " << misread << ", undecided " << undecided
              << "\n";
    EXPECT_LE(misread, kMisreadNames);
}

// The readings the issue named, and one that neither reading decides.
TEST(Gbk, UndecidedTextIsReadAsGbkAndSaysSo)
{
    EXPECT_EQ(OutsideTextToUtf8("ID,Name,Class\r\n1001,Lü Wei,1\r\n"), "ID,Name,Class\r\n1001,Lü Wei,1\r\n");
    EXPECT_EQ(OutsideTextToUtf8("考号,姓名,班级\r\n1001,张三,初三①班\r\n"), "考号,姓名,班级\r\n1001,张三,初三①班\r\n");
    const OutsideText lu = ReadOutsideText("1,Lü,1");
    EXPECT_EQ(lu.encoding, OutsideEncoding::Utf8);
    EXPECT_FALSE(lu.undecided);
    EXPECT_TRUE(UndecidedEncodingNotice(lu).empty());
    const OutsideText ascii = ReadOutsideText("ID,Name\r\n1,Li\r\n");
    EXPECT_EQ(ascii.encoding, OutsideEncoding::Utf8);
    EXPECT_FALSE(ascii.undecided);
    // Two extension characters whose bytes cost as much read as UTF-8 ("ˊˊ"): read as GBK, and told so.
    const OutsideText tie = ReadOutsideText(ToGbk("0101,藠藠,1\r\n"));
    EXPECT_EQ(tie.utf8, "0101,藠藠,1\r\n");
    EXPECT_EQ(tie.encoding, OutsideEncoding::Gbk);
    EXPECT_TRUE(tie.undecided);
    EXPECT_NE(UndecidedEncodingNotice(tie).find("已按GBK（系统编码）读取"), std::string::npos);
}
