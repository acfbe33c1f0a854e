#pragma once

#include "ui/page/page_navigator.h"

#include <QStackedWidget>

namespace orvanta {

// Pages over a base page (the root page), one showing at a time: the base
// stays alive underneath with its own state while pages open over it.
class PageStack : public QStackedWidget, public PageNavigator {
    Q_OBJECT

public:
    // The stack owns `base`, which is never closed. A stack made without one
    // gets it from setBase before anything is pushed (so the base can be
    // given the stack as its navigator).
    explicit PageStack(QWidget* base = nullptr, QWidget* parent = nullptr);

    void setBase(QWidget* base);

    void push(QWidget* page) override;
    void replace(QWidget* current, QWidget* page) override;
    void pop(QWidget* page) override;
    QWidget* top() const override;
    // Closes every page over the base.
    void closeAll();

private:
    void _close(QWidget* page);

    QWidget* _base = nullptr;
};

} // namespace orvanta
