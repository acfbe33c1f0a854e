#pragma once

#include <cstdint>

class QVBoxLayout;
class QWidget;

namespace orvanta {

class Label;
class PageNavigator;
class TopBar;
struct Realm;

namespace learn {

// Lays a study page out as its top bar over its body, and lets the top bar's
// back button close it. Returns the page's column for anything else that
// spans the page.
QVBoxLayout* layOutStudyPage(QWidget& page, TopBar* topBar, QWidget* body,
                             PageNavigator& navigator);

// "MARKETING & COMMUNICATIONS · 5 MIN" in the realm's colour.
Label* minutesOverline(const Realm& realm, std::int64_t minutes);

} // namespace learn
} // namespace orvanta
