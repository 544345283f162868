// Questions a window asks while its picture windows are open: stacked above the pictures, which stay above it.
#pragma once

class QWidget;

namespace qmk {

// A question (a modal dialog) belongs to the window that asks it, and a window manager may keep a modal window
// above every window of its owner's family that is not modal: openbox does, so a question of a modal window
// would send the owner's picture windows under the owner while it is up. From now on a question asked by a
// window with picture windows open is named to the window manager as belonging to one of those pictures,
// which is then kept above the owner with the question above it; the owner's other pictures keep their
// place. Once the question is answered the keyboard goes back to the owner, where the window manager would
// give it to that picture. Called by the picture windows themselves; later calls change nothing.
void StackQuestionsOverPictures();

// Whether a question that is up now is named to the window manager as belonging to `picture`: raising the
// picture then raises the question with it.
bool HoldsQuestion(const QWidget& picture);

} // namespace qmk
