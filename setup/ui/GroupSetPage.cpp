// One page of the grade and subject sheet: a list of names with Add and Delete.
#include "GroupSetPage.h"

#include "DataExchange.h"
#include "DialogButtons.h"
#include "MessageBox.h"
#include "ProfileFile.h"
#include "Settings.h"
#include "WidgetIds.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Longest name in GBK bytes. It limits typing and is checked again when OnAdd reads the edit.
constexpr int kMaxNameBytes = 12;

// Enter must not press these buttons: it belongs to the edit or the dialog's default button.
QPushButton* MakeButton(const char* text, int id, QWidget* parent)
{
    QPushButton* button = MakeIdButton(id, QString::fromUtf8(text), parent);
    button->setAutoDefault(false);
    return button;
}

} // namespace

CGroupSetPage::CGroupSetPage(const GroupPageTraits& traits, QWidget* parent)
    : QWidget(parent),
      m_traits(traits),
      m_list(new QListWidget(this)),
      m_nameEdit(new QLineEdit(this)),
      m_addButton(MakeButton("添加", traits.addId, this))
{
    setObjectName(QString::fromUtf8(traits.objectName));
    qmk::WithId(m_list, 1013);
    qmk::WithId(m_nameEdit, 1007);
    LimitGbkBytes(m_nameEdit, kMaxNameBytes);
    // The page watches its own edit's focus in eventFilter.
    m_nameEdit->installEventFilter(this);
    auto* deleteButton = MakeButton("删除选定", traits.deleteId, this);

    auto* manage = new QGroupBox(QString::fromUtf8(traits.manageCaption), this);
    auto* manageLayout = new QVBoxLayout(manage);
    manageLayout->addWidget(m_list);
    manageLayout->addWidget(deleteButton, 0, Qt::AlignRight);
    auto* add = new QGroupBox(QString::fromUtf8(traits.newCaption), this);
    auto* addLayout = new QHBoxLayout(add);
    addLayout->addWidget(m_nameEdit, 1);
    addLayout->addWidget(m_addButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(manage, 1);
    layout->addWidget(add);

    connect(m_addButton, &QPushButton::clicked, this, &CGroupSetPage::OnAdd);
    connect(deleteButton, &QPushButton::clicked, this, &CGroupSetPage::OnDelete);
}

void CGroupSetPage::OnInitDialog()
{
    // Names are loaded fresh from this page's section of the settings file and the list is rebuilt
    // from them. This keeps list rows and m_names entries aligned index for index.
    m_names = qmk::GroupNameList::Load(qmk::SettingsFile(), m_traits.section);
    m_list->clear();
    for (const auto& name : m_names.items())
        m_list->addItem(QString::fromStdString(name));
}

bool CGroupSetPage::eventFilter(QObject* watched, QEvent* event)
{
    // While the name is being typed, Enter adds it.
    if (watched == m_nameEdit && event->type() == QEvent::FocusIn)
        m_addButton->setDefault(true);
    // The event is passed on and never consumed, so the edit still gets its focus.
    return QWidget::eventFilter(watched, event);
}

std::optional<int> CGroupSetPage::selection() const
{
    const auto* item = m_list->currentItem();
    // A current item that is not selected counts as no selection.
    if (!item || !item->isSelected())
        return std::nullopt;
    // The row index doubles as the index into m_names, since both hold the same names in the same
    // order.
    return m_list->currentRow();
}

void CGroupSetPage::OnAdd()
{
    const auto typed = DataExchange(this).text(m_nameEdit, kMaxNameBytes);
    // An edit that fails to read stops the add here, before m_names is touched.
    if (!typed)
        return;
    int position = 0;
    const char* refusal = nullptr;
    // The selected row, if any, is passed to add, which writes where the name went into position.
    // The list item is inserted at that same index so list and names stay aligned.
    switch (m_names.add(*typed, selection(), &position)) {
    case qmk::AddResult::Added:
        m_list->insertItem(position, QString::fromStdString(m_names.items()[static_cast<std::size_t>(position)]));
        // The edit is emptied only after a successful add; a refused name stays in it for
        // correction.
        m_nameEdit->clear();
        return;
    case qmk::AddResult::Empty:
        refusal = m_traits.emptyMessage;
        break;
    case qmk::AddResult::InvalidName:
        refusal = m_traits.invalidMessage;
        break;
    case qmk::AddResult::Full:
        refusal = m_traits.fullMessage;
        break;
    }
    // Each refusal shows the page's own message and returns the cursor to the edit.
    qmk::MessageBox(this, QString::fromUtf8(refusal));
    m_nameEdit->setFocus();
}

void CGroupSetPage::OnDelete()
{
    const auto index = selection();
    if (!index) {
        qmk::MessageBox(this, QString::fromUtf8(m_traits.noSelectionMessage));
        return;
    }
    // deleteEntry forwards to removeEntry, which does the removing.
    deleteEntry(*index);
}

void CGroupSetPage::deleteEntry(int index)
{
    removeEntry(index);
}

void CGroupSetPage::removeEntry(int index)
{
    // Name and list item are removed at the same index so both keep the same order. takeItem hands
    // the item back, so it must be deleted here.
    m_names.removeAt(index);
    delete m_list->takeItem(index);
}
