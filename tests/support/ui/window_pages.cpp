#include "support/ui/window_pages.h"

#include "support/ui/named_widgets.h"
#include "ui/page/page_stack.h"
#include "ui/shell/home_shell.h"
#include "ui/window/root_page.h"

#include <QLayout>
#include <QLayoutItem>

namespace orvanta::test {

RootPage* rootPage(const QWidget* window) {
    return child<RootPage>(window, "root");
}

PageStack* pageStack(const QWidget* window) {
    return child<PageStack>(window, "pageStack");
}

QWidget* currentPage(const QWidget* window) {
    // The root lays out only the page it shows; the one it replaced leaves
    // the layout at once, though it may live on until the event loop runs.
    const QLayout* layout = rootPage(window)->layout();
    if (layout == nullptr || layout->count() == 0) {
        return nullptr;
    }
    return layout->itemAt(0)->widget();
}

HomeShell* homeShell(const QWidget* window) {
    QWidget* page = currentPage(window);
    if (page == nullptr) {
        return nullptr;
    }
    if (auto* shell = qobject_cast<HomeShell*>(page)) {
        return shell;
    }
    return childOrNone<HomeShell>(page, "homeShell");
}

} // namespace orvanta::test
