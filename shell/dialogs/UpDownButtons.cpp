// A pair of up and down arrows beside an edit, as a spin control beside its buddy edit.
#include "UpDownButtons.h"

#include "CNumbers.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Auto-repeat makes a held arrow emit clicked again and again, so the buddy keeps stepping.
// NoFocus leaves the keyboard focus in the buddy edit.
QToolButton* MakeArrow(Qt::ArrowType arrow, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setObjectName(name);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return button;
}

} // namespace

UpDownButtons::UpDownButtons(QWidget* parent)
    : QWidget(parent),
      m_up(MakeArrow(Qt::UpArrow, QStringLiteral("up"), this)),
      m_down(MakeArrow(Qt::DownArrow, QStringLiteral("down"), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    // The button clicks are re-emitted as this widget's own signals, so an owner can act on them
    // with or without a buddy.
    connect(m_up, &QToolButton::clicked, this, &UpDownButtons::upClicked);
    connect(m_down, &QToolButton::clicked, this, &UpDownButtons::downClicked);
}

void UpDownButtons::setBuddy(QLineEdit* buddy, int min, int max)
{
    // The step connections are made only while no buddy is set yet. Pointing to another buddy
    // later only swaps the edit and the range, so one click still steps once.
    if (!m_buddy) {
        connect(this, &UpDownButtons::upClicked, this, [this] { step(+1); });
        connect(this, &UpDownButtons::downClicked, this, [this] { step(-1); });
    }
    m_buddy = buddy;
    m_min = min;
    m_max = max;
}

void UpDownButtons::setPosition(int position)
{
    // Does nothing without a buddy. For example, with range [1, 10], position 15 shows "10". As
    // std::clamp requires, min must not exceed max.
    if (m_buddy)
        m_buddy->setText(QString::number(std::clamp(position, m_min, m_max)));
}

void UpDownButtons::step(int delta)
{
    if (!m_buddy)
        return;
    // The buddy's text is read anew each time: the user may have typed into it.
    const int current = qmk::LeadingInteger(m_buddy->text().toStdString());
    // Widened to long long so that a value at the int limit plus one cannot overflow before
    // clamping. For example, current 10, delta +1 and max 10 gives 10.
    const long long next = static_cast<long long>(current) + delta;
    m_buddy->setText(QString::number(std::clamp<long long>(next, m_min, m_max)));
}
