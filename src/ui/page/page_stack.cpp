/*
 * Keeps a base widget at index 0 with pages stacked above it, and shows one at a time. Opening a
 * page appends it, makes it current and moves keyboard focus into it; closing takes it out and
 * defers its deletion. Index 0 is the dividing line: replace and pop treat 0 (the base) and -1
 * (not in the stack) as nothing to close.
 */
#include "ui/page/page_stack.h"

#include "ui/components/top_bar.h"

namespace orvanta {

namespace {

bool inTopBar(const QWidget* widget, const QWidget* page) {
    for (const QWidget* at = widget; at != nullptr && at != page; at = at->parentWidget()) {
        if (qobject_cast<const TopBar*>(at) != nullptr) {
            return true;
        }
    }
    return false;
}

void focusFirstControl(QWidget* page) {
    // The first control the Tab key reaches in the page's content, past the
    // top bar's back arrow; the page itself when it has none, so its keys
    // still work.
    QWidget* first = nullptr;
    // The focus chain is a ring through the whole window, so the walk ends on coming back to the
    // page or on reaching a widget outside it.
    for (QWidget* at = page->nextInFocusChain(); at != nullptr && at != page;
         at = at->nextInFocusChain()) {
        if (!page->isAncestorOf(at)) {
            break;
        }
        if ((at->focusPolicy() & Qt::TabFocus) != 0 && at->isEnabled() && at->isVisibleTo(page) &&
            !inTopBar(at, page)) {
            first = at;
            break;
        }
    }
    (first != nullptr ? first : page)->setFocus(Qt::OtherFocusReason);
}

} // namespace

PageStack::PageStack(QWidget* base, QWidget* parent)
    : QStackedWidget(parent) {
    setObjectName(QStringLiteral("pageStack"));
    if (base != nullptr) {
        setBase(base);
    }
}

void PageStack::setBase(QWidget* base) {
    if (_base != nullptr) {
        removeWidget(_base);
        _base->deleteLater();
    }
    _base = base;
    insertWidget(0, base);
    // With pages already open, count() is above 1 and the new base stays hidden beneath them.
    if (count() == 1) {
        setCurrentWidget(base);
    }
}

void PageStack::push(QWidget* page) {
    addWidget(page);
    setCurrentWidget(page);
    focusFirstControl(page);
}

void PageStack::replace(QWidget* current, QWidget* page) {
    const int at = indexOf(current);
    if (at <= 0) {
        push(page);
        return;
    }
    // Inserting at the old page's index moves that page up by one, so the order of the others
    // holds. A covered page is swapped without changing what shows or has focus.
    insertWidget(at, page);
    if (currentWidget() == current) {
        setCurrentWidget(page);
        focusFirstControl(page);
    }
    _close(current);
}

void PageStack::pop(QWidget* page) {
    if (indexOf(page) <= 0) {
        return;
    }
    _close(page);
    setCurrentIndex(count() - 1);
}

QWidget* PageStack::top() const {
    return count() > 1 ? widget(count() - 1) : nullptr;
}

void PageStack::closeAll() {
    while (count() > 1) {
        _close(widget(count() - 1));
    }
    if (_base != nullptr) {
        setCurrentWidget(_base);
    }
}

void PageStack::_close(QWidget* page) {
    removeWidget(page);
    page->hide();
    // The page may be closing itself from one of its own slots.
    page->deleteLater();
}

} // namespace orvanta
