#pragma once

#include <QLabel>
#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvanta::test {

// Finds the widgets of a page by the object names the page gives them, so
// the tests and the screenshots need nothing from the page beyond what it
// shows. A lookup that finds nothing, or more than one where one is meant,
// throws: the test fails there, naming what it looked for.

// Thrown when a named widget is missing or not the only one of its name.
class MissingWidget : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {

[[noreturn]] void missing(const QObject* root, const char* type, const char* name, qsizetype found);

// Whether `widget` would show along with `root`: nothing between them is
// hidden on purpose (such as a page of a stack not on top, or widgets hidden
// on their way out).
bool showsWith(const QWidget* root, const QWidget* widget);

// Whether `a` comes before `b` in the order the layouts under `root` place
// them; widgets outside any layout come after their laid out siblings, in the
// order they were added.
bool placedBefore(const QWidget* root, const QWidget* a, const QWidget* b);

} // namespace detail

// The descendant of `root` named `name` that is a T, or none; throws when
// there are several.
template <typename T> T* childOrNone(const QObject* root, const char* name) {
    const QList<T*> found = root->findChildren<T*>(QString::fromUtf8(name));
    if (found.size() > 1) {
        detail::missing(root, T::staticMetaObject.className(), name, found.size());
    }
    return found.isEmpty() ? nullptr : found.front();
}

// The one descendant of `root` named `name` that is a T; throws when there is
// none or more than one.
template <typename T> T* child(const QObject* root, const char* name) {
    T* found = childOrNone<T>(root, name);
    if (found == nullptr) {
        detail::missing(root, T::staticMetaObject.className(), name, 0);
    }
    return found;
}

// The text of the label named `name` under `root`.
inline QString text(const QObject* root, const char* name) {
    return child<QLabel>(root, name)->text();
}

// The descendants of `root` named `name` that are a T and show with it, in
// the order the page shows them (the order of its layouts). Possibly none.
template <typename T> std::vector<T*> children(const QWidget* root, const char* name) {
    std::vector<T*> found;
    for (T* widget : root->findChildren<T*>(QString::fromUtf8(name))) {
        if (detail::showsWith(root, widget)) {
            found.push_back(widget);
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [root](const T* a, const T* b) { return detail::placedBefore(root, a, b); });
    return found;
}

} // namespace orvanta::test
