#pragma once

#include <QWidget>

namespace orvanta {
class HomeShell;
class PageStack;
class RootPage;
} // namespace orvanta

namespace orvanta::test {

// The parts of the app's window, found by the names the window gives them:
// the root page beneath everything and the stack of pages opened over it.

// The root page of the window `window` (the window itself or anything that
// holds it); throws when there is none.
RootPage* rootPage(const QWidget* window);

// The stack of pages of the window; its bottom page is the root page.
PageStack* pageStack(const QWidget* window);

// What the root page shows now: the first-run pages, the e-mail confirmation
// page, home, or the start-up intro over home.
QWidget* currentPage(const QWidget* window);

// The home shell while the root page shows home, whether or not the intro
// plays over it; none otherwise.
HomeShell* homeShell(const QWidget* window);

} // namespace orvanta::test
