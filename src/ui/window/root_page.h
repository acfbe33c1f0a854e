#pragma once

#include "ui/page/page_context.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace orvanta {

// Decides what the window shows: the first-run pages while the learner is not
// onboarded; the e-mail confirmation page while cloud sync is set up and
// nobody is signed in (unless the learner chose to carry on on this device);
// otherwise home, behind the start-up intro when home is
// the first thing shown in this process. It swaps its page only when the kind
// of page changes, so a notification never resets a page's input.
class RootPage : public QWidget {
    Q_OBJECT

public:
    enum class Kind { none, onboarding, confirmEmail, home };
    // Whether the start-up intro plays: decided by the first page shown.
    enum class Intro { undecided, show, skip };

    explicit RootPage(PageContext context, QWidget* parent = nullptr);

    Kind kind() const { return _kind; }
    Intro intro() const { return _intro; }

Q_SIGNALS:
    // The root shows a different kind of page.
    void kindChanged();

private:
    void _rebuild();
    Kind _wanted() const;
    QWidget* _makeHome();

    PageContext _context;
    QVBoxLayout* _layout;
    Kind _kind = Kind::none;
    Intro _intro = Intro::undecided;
    // "Continue on this device" was chosen: home without a sign-in, until the
    // app restarts or a session exists.
    bool _onThisDevice = false;
    QPointer<QWidget> _page;
};

} // namespace orvanta
