#pragma once

#include "core/domain/mastery.h"

#include <QColor>
#include <QWidget>

namespace orvanta {

// A skill's tier as a small pill tinted with a colour at 15%, reading the
// tier's position and label ("3 · Capable") in that colour.
class TierChip : public QWidget {
    Q_OBJECT

public:
    explicit TierChip(Tier tier, const QColor& color, QWidget* parent = nullptr);

    Tier tier() const { return _tier; }
    void setTier(Tier tier);
    QString text() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont _font() const;

    Tier _tier;
    QColor _color;
};

} // namespace orvanta
