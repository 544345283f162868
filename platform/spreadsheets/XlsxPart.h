// One XML part of an .xlsx archive, read as it inflates, within bounds no spreadsheet program comes near.
#pragma once

#include <QString>
#include <QXmlStreamReader>

#include <zip.h>

#include <memory>
#include <string>
#include <vector>

namespace qmk {

class XlsxPartDevice;

// The inflated bytes all parts of one workbook may take together, drawn on by each part as it is opened: a
// few hundred kilobytes of archive can inflate to gigabytes, and the reader's time grows with what it
// inflates. A sheet of 100,000 students with its strings takes about a third of it.
class XlsxInflateBudget {
public:
    static constexpr zip_uint64_t kWorkbookBytes = 64u << 20;

    zip_uint64_t left() const { return m_left; }
    // False, and nothing left, when more is asked for than is left.
    bool take(zip_uint64_t bytes)
    {
        const bool granted = bytes <= m_left;
        m_left = granted ? m_left - bytes : 0;
        m_overdrawn = m_overdrawn || !granted;
        return granted;
    }
    // More was asked for than there was: the workbook inflates beyond the budget.
    bool overdrawn() const { return m_overdrawn; }

private:
    zip_uint64_t m_left = kWorkbookBytes;
    bool m_overdrawn = false;
};

// A pull reader over one part of a workbook. Its work and memory stay bounded whatever the part holds:
// a part is refused when it is not well-formed, inflates beyond what the workbook's budget has left, is
// not UTF-8, declares a DTD (its entities could expand without end), nests elements deeper than
// kMaxDepth, gives an element more than kMaxAttributes attributes or more than kMaxNamespaces namespace
// declarations in scope, or holds an element text longer than kMaxTextLength. What the part inflates to
// is measured when it is opened, before any of it is read: parts opened together before the first is
// read are refused together at the pace of inflating, where reading their XML takes many times longer.
class XlsxPart {
public:
    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxAttributes = 64;
    static constexpr qsizetype kMaxNamespaces = 64;
    static constexpr qsizetype kMaxTextLength = 32767; // what one cell can hold

    // The part `name` of the archive, its letter case ignored, inflated once to take what it inflates to
    // from `budget`; refused when that is more than the budget has left or it cannot be inflated.
    XlsxPart(zip_t* archive, const std::string& name, XlsxInflateBudget& budget);
    ~XlsxPart();
    XlsxPart(const XlsxPart&) = delete;
    XlsxPart& operator=(const XlsxPart&) = delete;

    // False when the archive has no such part, or one its directory says is larger than the budget has left.
    bool exists() const { return m_exists; }

    // Moves to the next token; false at the end of the part and once the part is refused.
    bool readNext();
    bool isStartElement() const { return m_xml.isStartElement(); }
    bool isEndElement() const { return m_xml.isEndElement(); }
    QStringView name() const { return m_xml.name(); }
    QXmlStreamAttributes attributes() const { return m_xml.attributes(); }

    // The text of the element just started, with the texts of the elements inside it; the reader then
    // stands on the element's end.
    QString readElementText();
    // Passes over the element just started, to its end.
    void skipCurrentElement();

    // Refuses the part for content its reader does not take.
    void refuse() { m_state = State::Refused; }
    bool refused() const { return m_state == State::Refused; }
    // True once the whole part was read and not refused.
    bool completed() const { return m_state == State::Completed; }

private:
    enum class State { Reading, Completed, Refused };

    void readToElementEnd(QString* text);

    bool m_exists = false;
    std::unique_ptr<XlsxPartDevice> m_device;
    QXmlStreamReader m_xml;
    std::vector<qsizetype> m_namespacesPerLevel; // of each open element, outermost first
    qsizetype m_namespacesInScope = 0;
    State m_state = State::Refused;
};

} // namespace qmk
