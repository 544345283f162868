// The essay grading window's request for the joined server's result file.
#include "ServerResultRequest.h"

#include "CollabSession.h"
#include "MessageBox.h"

namespace qmk {

void RequestServerResult(QWidget* window, CollabSession& session)
{
    if (!session.ClientLoggedIn()) {
        MessageBox(window, QStringLiteral("登录Not ok"));
        return;
    }
    MessageBox(window, QStringLiteral("登录ok"));
    session.RequestResult();
}

} // namespace qmk
