#include "support/ui/named_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <gmock/gmock.h>

namespace {

using namespace orvanta;

QLabel* item(const char* text, QWidget* parent = nullptr) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QStringLiteral("item"));
    return label;
}

QStringList texts(const std::vector<QLabel*>& labels) {
    QStringList found;
    for (const QLabel* label : labels) {
        found << label->text();
    }
    return found;
}

// Made in one order and laid out in another, nested layouts and boxes
// included: they come back as the page shows them, those outside any layout
// last, and those hidden on purpose (or inside something hidden) not at all.
// The page need not have been shown.
TEST(NamedWidgets, ChildrenComeInLayoutOrderWithoutHiddenOnes) {
    QWidget root;
    auto* column = new QVBoxLayout(&root);
    QLabel* fifth = item("5");
    QLabel* first = item("1");
    column->addWidget(fifth);
    column->insertWidget(0, first);
    auto* row = new QHBoxLayout();
    row->addWidget(item("3"));
    row->addWidget(item("4"));
    column->insertLayout(1, row);
    column->insertWidget(1, item("2"));
    auto* box = new QWidget();
    auto* inner = new QVBoxLayout(box);
    inner->addWidget(item("6"));
    column->addWidget(box);
    item("7", &root);
    QLabel* gone = item("gone");
    column->insertWidget(0, gone);
    gone->hide();
    auto* hiddenBox = new QWidget();
    (new QVBoxLayout(hiddenBox))->addWidget(item("in hidden box"));
    column->addWidget(hiddenBox);
    hiddenBox->hide();

    EXPECT_THAT(texts(test::children<QLabel>(&root, "item")),
                testing::ElementsAre(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                     QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                     QStringLiteral("7")));
    EXPECT_TRUE(test::children<QLabel>(&root, "nothing").empty());
}

TEST(NamedWidgets, OneChildMustBeThereAndBeTheOnlyOne) {
    QWidget root;
    auto* title = new QLabel(QStringLiteral("Title"), &root);
    title->setObjectName(QStringLiteral("title"));
    item("a", &root);
    item("b", &root);

    EXPECT_EQ(test::child<QLabel>(&root, "title"), title);
    EXPECT_EQ(test::text(&root, "title"), QStringLiteral("Title"));
    EXPECT_EQ(test::childOrNone<QLabel>(&root, "missing"), nullptr);
    EXPECT_THROW(test::child<QLabel>(&root, "missing"), test::MissingWidget);
    EXPECT_THROW(test::child<QWidget>(&root, "item"), test::MissingWidget);
    EXPECT_THROW(test::childOrNone<QLabel>(&root, "item"), test::MissingWidget);
}

} // namespace
