#include "support/ui/named_widgets.h"

#include <QLayout>
#include <QLayoutItem>

#include <cstddef>

namespace orvanta::test::detail {

namespace {

// The widgets `layout` holds, nested layouts included, in the order it places
// them.
void collect(const QLayout* layout, std::vector<const QWidget*>& into) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (const QWidget* widget = item->widget()) {
            into.push_back(widget);
        } else if (const QLayout* inner = item->layout()) {
            collect(inner, into);
        }
    }
}

// Where `widget` stands among its parent's children.
std::ptrdiff_t place(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    std::vector<const QWidget*> laid;
    if (parent->layout() != nullptr) {
        collect(parent->layout(), laid);
    }
    const auto at = std::find(laid.begin(), laid.end(), widget);
    if (at != laid.end()) {
        return at - laid.begin();
    }
    return static_cast<std::ptrdiff_t>(laid.size()) + parent->children().indexOf(widget);
}

// The places of `widget` and each of its parents below `root`, outermost first.
std::vector<std::ptrdiff_t> path(const QWidget* root, const QWidget* widget) {
    std::vector<std::ptrdiff_t> places;
    for (const QWidget* at = widget; at != root && at->parentWidget() != nullptr;
         at = at->parentWidget()) {
        places.push_back(place(at));
    }
    std::reverse(places.begin(), places.end());
    return places;
}

QString describe(const QObject* root) {
    const QString name = root->objectName();
    return QString::fromLatin1(root->metaObject()->className()) +
           (name.isEmpty() ? QString() : QStringLiteral(" \"") + name + QStringLiteral("\""));
}

} // namespace

void missing(const QObject* root, const char* type, const char* name, qsizetype found) {
    QString what = QString::fromLatin1(type) + QStringLiteral(" named \"") +
                   QString::fromUtf8(name) + QStringLiteral("\" under ") + describe(root);
    if (found == 0) {
        what = QStringLiteral("no ") + what;
    } else {
        what = QString::number(found) + QStringLiteral(" of ") + what +
               QStringLiteral(" where one was expected");
    }
    throw MissingWidget(what.toStdString());
}

bool showsWith(const QWidget* root, const QWidget* widget) {
    for (const QWidget* at = widget; at != nullptr && at != root; at = at->parentWidget()) {
        if (at->isHidden() && at->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
            return false;
        }
    }
    return true;
}

bool placedBefore(const QWidget* root, const QWidget* a, const QWidget* b) {
    return path(root, a) < path(root, b);
}

} // namespace orvanta::test::detail
