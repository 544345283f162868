// One XML part of an .xlsx archive, read as it inflates, within bounds no spreadsheet program comes near.
#include "XlsxPart.h"

#include "XlsxAttributeCount.h"

#include <QIODevice>

#include <optional>
#include <string_view>
#include <vector>

namespace qmk {

namespace {

// What the entry `name` inflates to, counted against the budget without keeping any of it: none when
// it cannot be read to its end or inflates beyond what the budget has left, which then has nothing
// left. Inflating costs a fraction of what reading the XML does, and the directory may understate what
// an entry inflates to.
std::optional<zip_uint64_t> MeasureInflated(zip_t* archive, const std::string& name, XlsxInflateBudget& budget)
{
    zip_file_t* entry = zip_fopen(archive, name.c_str(), ZIP_FL_NOCASE);
    if (!entry)
        return std::nullopt;
    std::vector<char> buffer(1 << 16);
    zip_uint64_t inflated = 0;
    zip_int64_t got = 0;
    while ((got = zip_fread(entry, buffer.data(), buffer.size())) > 0) {
        if (!budget.take(static_cast<zip_uint64_t>(got)))
            break;
        inflated += static_cast<zip_uint64_t>(got);
    }
    zip_fclose(entry);
    if (got != 0)
        return std::nullopt;
    return inflated;
}

} // namespace

// The inflated bytes of one archive entry, as the XML reader asks for them. It ends with a fault at an
// unreadable entry, beyond the bytes the entry was measured to inflate to (the file changed meanwhile),
// at a NUL byte (never in UTF-8 XML, always in UTF-16 or UTF-32) and at a tag with too many attributes,
// handing the reader none of the bytes at fault.
class XlsxPartDevice final : public QIODevice {
public:
    XlsxPartDevice(zip_file_t* entry, zip_uint64_t measured) : m_entry(entry), m_left(measured)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    ~XlsxPartDevice() override { zip_fclose(m_entry); }

    bool isSequential() const override { return true; }
    bool faulty() const { return m_faulty; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const zip_int64_t got = m_faulty ? -1 : zip_fread(m_entry, data, static_cast<zip_uint64_t>(maxSize));
        const std::string_view bytes(data, got > 0 ? static_cast<std::size_t>(got) : 0);
        if (got < 0 || bytes.size() > m_left || bytes.find('\0') != std::string_view::npos
            || !m_attributes.scan(bytes)) {
            m_faulty = true;
            return -1;
        }
        m_left -= bytes.size();
        return got;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    zip_file_t* m_entry;
    zip_uint64_t m_left;
    XlsxAttributeCount m_attributes{XlsxPart::kMaxAttributes};
    bool m_faulty = false;
};

XlsxPart::XlsxPart(zip_t* archive, const std::string& name, XlsxInflateBudget& budget)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive, name.c_str(), ZIP_FL_NOCASE, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)
        || stat.size > budget.left())
        return;
    m_exists = true;
    const std::optional<zip_uint64_t> measured = MeasureInflated(archive, name, budget);
    zip_file_t* entry = measured ? zip_fopen(archive, name.c_str(), ZIP_FL_NOCASE) : nullptr;
    if (!entry)
        return;
    m_device = std::make_unique<XlsxPartDevice>(entry, *measured);
    m_xml.setDevice(m_device.get());
    m_state = State::Reading;
}

XlsxPart::~XlsxPart() = default;

bool XlsxPart::readNext()
{
    if (m_state != State::Reading)
        return false;
    const QXmlStreamReader::TokenType token = m_xml.readNext();
    if (m_device->faulty() || m_xml.hasError()) {
        refuse();
        return false;
    }
    switch (token) {
    case QXmlStreamReader::StartDocument:
        if (!m_xml.documentEncoding().isEmpty() && m_xml.documentEncoding().compare(u"UTF-8", Qt::CaseInsensitive) != 0)
            refuse();
        break;
    case QXmlStreamReader::DTD:
        refuse();
        break;
    case QXmlStreamReader::StartElement:
        m_namespacesPerLevel.push_back(m_xml.namespaceDeclarations().size());
        m_namespacesInScope += m_namespacesPerLevel.back();
        if (m_namespacesPerLevel.size() > kMaxDepth || m_namespacesInScope > kMaxNamespaces)
            refuse();
        break;
    case QXmlStreamReader::EndElement:
        m_namespacesInScope -= m_namespacesPerLevel.back();
        m_namespacesPerLevel.pop_back();
        break;
    case QXmlStreamReader::EndDocument:
        m_state = State::Completed;
        break;
    default:
        break;
    }
    return m_state == State::Reading;
}

void XlsxPart::readToElementEnd(QString* text)
{
    for (int depth = 1; depth > 0;) {
        if (!readNext())
            return;
        if (m_xml.isStartElement()) {
            ++depth;
        } else if (m_xml.isEndElement()) {
            --depth;
        } else if (text && m_xml.isCharacters()) {
            if (text->size() + m_xml.text().size() > kMaxTextLength) {
                refuse();
                return;
            }
            text->append(m_xml.text());
        }
    }
}

QString XlsxPart::readElementText()
{
    QString text;
    readToElementEnd(&text);
    return text;
}

void XlsxPart::skipCurrentElement() { readToElementEnd(nullptr); }

} // namespace qmk
