// One page of the grade and subject sheet: a list of names with Add and Delete.
#pragma once

#include "GroupNameList.h"

#include <QWidget>

#include <optional>
#include <string_view>

class QLineEdit;
class QListWidget;
class QPushButton;

// What tells the two pages apart: their template, traits, section and button ids.
struct GroupPageTraits {
    const char* objectName;
    const char* tabCaption;
    const char* manageCaption;
    const char* newCaption;
    std::string_view section;
    int addId;
    int deleteId;
    const char* emptyMessage;
    const char* noSelectionMessage;
    const char* invalidMessage;
    const char* fullMessage;
};

class CGroupSetPage : public QWidget {
    Q_OBJECT
public:
    CGroupSetPage(const GroupPageTraits& traits, QWidget* parent);

    const char* tabCaption() const { return m_traits.tabCaption; }
    // Fills the list from qmk.ini; the sheet calls it when the page is first shown.
    virtual void OnInitDialog();
    // Stores the list when the sheet's OK is pressed.
    virtual void OnApply() = 0;

protected:
    // Called with a selected entry when Delete is pressed; removes it from the list by default.
    virtual void deleteEntry(int index);
    void removeEntry(int index);

    const GroupPageTraits& traits() const { return m_traits; }
    const qmk::GroupNameList& names() const { return m_names; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnAdd();
    void OnDelete();
    std::optional<int> selection() const;

    const GroupPageTraits& m_traits;
    qmk::GroupNameList m_names;
    QListWidget* m_list;
    QLineEdit* m_nameEdit;
    QPushButton* m_addButton;
};
