#pragma once

class QWidget;

namespace orvanta {

// Where pages open on top of each other over the window's root page: a realm
// over the Learn tab, a lesson over the realm, a quiz over the lesson, an exam
// over the Prove tab. Pages are owned by the navigator once given to it.
class PageNavigator {
public:
    virtual ~PageNavigator() = default;

    // Shows `page` on top of the current one.
    virtual void push(QWidget* page) = 0;
    // Puts `page` where `current` is and closes `current`, so going back from
    // `page` leads to what was under `current`.
    virtual void replace(QWidget* current, QWidget* page) = 0;
    // Closes `page` and shows what was under it.
    virtual void pop(QWidget* page) = 0;
    // The page on top, none when only the root page shows.
    virtual QWidget* top() const = 0;
};

} // namespace orvanta
