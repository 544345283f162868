// The essay grading window's request for the joined server's result file.
#pragma once

class QWidget;

namespace qmk {

class CollabSession;

// Says "登录Not ok" and sends nothing unless the server accepted this copy's login on a connection that
// is still up; otherwise says "登录ok" and, once that box is closed, asks for the result file. The
// rows arrive later through the session's resultFetched.
void RequestServerResult(QWidget* window, CollabSession& session);

} // namespace qmk
