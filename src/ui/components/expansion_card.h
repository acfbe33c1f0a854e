#pragma once

#include "ui/theme/animated_value.h"
#include "ui/theme/icons.h"

#include <QColor>
#include <QFont>
#include <QWidget>

class QAbstractButton;

namespace orvanta {

// A card with a header row (optional icon, title, optional subtitle and a
// turning arrow) that opens to show its body. The header is one focusable
// button named by the title whose checked state says whether it is open;
// Space or Enter toggle it.
class ExpansionCard : public QWidget {
    Q_OBJECT

public:
    explicit ExpansionCard(const QString& title, QWidget* parent = nullptr);

    void setSubtitle(const QString& subtitle);
    void setIcon(Icon icon);
    // A small widget at the start of the header in place of the icon (a
    // chapter's round marker); the card takes ownership. It takes no clicks.
    void setLeading(QWidget* leading);
    // Bolder title text than the title style's own weight.
    void setTitleWeight(QFont::Weight weight);
    // An accent outline, 2 px, instead of the thin outline (the active
    // chapter in gold); an invalid colour goes back to the thin one.
    void setAccent(const QColor& color);
    QColor accent() const { return _accent; }
    // The body shown when open; the card takes ownership.
    void setBody(QWidget* body);
    QWidget* body() const { return _body; }
    QAbstractButton* header() const { return _header; }

    bool isExpanded() const;
    void setExpanded(bool expanded, Animate animate);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void expandedChanged(bool expanded);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ExpansionHeader;
    void _relayout();
    int _headerHeight() const;
    int _headerHeight(int cardWidth) const;
    int _bodyHeight(int width) const;

    QAbstractButton* _header;
    QWidget* _body = nullptr;
    QColor _accent;
    bool _sized = false;
    AnimatedValue* _open;
};

} // namespace orvanta
