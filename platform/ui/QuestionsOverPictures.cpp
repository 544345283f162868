// Questions a window asks while its picture windows are open: stacked above the pictures, which stay above it.
#include "QuestionsOverPictures.h"

#include "ImageWindow.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <vector>

namespace qmk {
namespace {

// The picture window of `owner` a question of the owner is named as belonging to: the first one shown.
ImageWindow* PictureOf(const QWidget& owner)
{
    for (ImageWindow* picture : owner.findChildren<ImageWindow*>(Qt::FindDirectChildrenOnly)) {
        if (picture->isVisible() && !picture->isMinimized() && picture->windowHandle())
            return picture;
    }
    return nullptr;
}

// Sees every window of the application as it is shown and hidden. A question is lent to a picture as it is
// shown, before the window system is told about it, which is when the window manager learns its owner.
class QuestionLender : public QObject {
public:
    using QObject::QObject;

    bool holds(const QWidget& picture) const
    {
        return std::ranges::any_of(m_lent, [&](const Lent& lent) {
            return lent.picture == &picture && lent.question && lent.question->isVisible();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched->isWidgetType() && event->type() == QEvent::Show)
            lend(static_cast<QWidget&>(*watched));
        else if (watched->isWidgetType() && event->type() == QEvent::Hide)
            giveBack(static_cast<QWidget&>(*watched));
        return QObject::eventFilter(watched, event);
    }

private:
    struct Lent {
        QPointer<QWidget> question;
        QPointer<QWidget> picture;
        QPointer<QWidget> owner;
    };

    void lend(QWidget& question)
    {
        std::erase_if(m_lent, [](const Lent& lent) { return !lent.question; });
        if (!question.isWindow() || !question.isModal() || !question.parentWidget() || !question.windowHandle())
            return;
        QWidget* owner = question.parentWidget()->window();
        ImageWindow* picture = PictureOf(*owner);
        if (!picture)
            return;
        question.windowHandle()->setTransientParent(picture->windowHandle());
        m_lent.push_back({&question, picture, owner});
    }

    // The window manager gives the keyboard to the window the answered question belonged to, the picture;
    // the first window to get it afterwards hands it on to the owner when that is the picture.
    void giveBack(QWidget& question)
    {
        auto lent = std::ranges::find_if(m_lent, [&](const Lent& l) { return l.question == &question; });
        if (lent == m_lent.end())
            return;
        QPointer<QWindow> picture = lent->picture ? lent->picture->windowHandle() : nullptr;
        QPointer<QWidget> owner = lent->owner;
        m_lent.erase(lent);
        if (owner)
            question.windowHandle()->setTransientParent(owner->windowHandle()); // as shown again without pictures
        auto handOn = std::make_shared<QMetaObject::Connection>();
        *handOn = connect(qApp, &QGuiApplication::focusWindowChanged, this, [=](QWindow* focused) {
            if (!focused)
                return;
            disconnect(*handOn);
            if (focused == picture && owner)
                owner->activateWindow();
        });
    }

    std::vector<Lent> m_lent;
};

QPointer<QuestionLender>& Lender()
{
    static QPointer<QuestionLender> lender;
    return lender;
}

} // namespace

void StackQuestionsOverPictures()
{
    if (!Lender()) {
        Lender() = new QuestionLender(qApp);
        qApp->installEventFilter(Lender());
    }
}

bool HoldsQuestion(const QWidget& picture)
{
    return Lender() && Lender()->holds(picture);
}

} // namespace qmk
