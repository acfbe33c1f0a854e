#include "ui/page/page_stack.h"

namespace orvanta {

PageStack::PageStack(QWidget* base, QWidget* parent)
    : QStackedWidget(parent) {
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
    if (count() == 1) {
        setCurrentWidget(base);
    }
}

void PageStack::push(QWidget* page) {
    addWidget(page);
    setCurrentWidget(page);
    page->setFocus();
}

void PageStack::replace(QWidget* current, QWidget* page) {
    const int at = indexOf(current);
    if (at <= 0) {
        push(page);
        return;
    }
    insertWidget(at, page);
    if (currentWidget() == current) {
        setCurrentWidget(page);
        page->setFocus();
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
