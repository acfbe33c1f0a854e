#pragma once

#include "core/domain/eligibility.h"
#include "ui/components/expansion_card.h"

namespace orvanta {

// The round marker at the start of a chapter card: a white check on green
// once the chapter is complete, otherwise its number, navy on gold for the
// active chapter and on a neutral surface for the others.
class ChapterMarker : public QWidget {
    Q_OBJECT

public:
    enum class Look { complete, active, waiting };

    explicit ChapterMarker(QWidget* parent = nullptr);

    void setChapter(std::int64_t number, Look look);
    Look look() const { return _look; }

    QSize sizeHint() const override { return {32, 32}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::int64_t _number = 1;
    Look _look = Look::waiting;
};

// One chapter of "The Chartered Quest": the marker, "Chapter 2: CPD Year
// One", "1/3 missions · " and the goal; opened, one row per mission. The
// active chapter has a gold outline.
class ChapterCard : public ExpansionCard {
    Q_OBJECT

public:
    explicit ChapterCard(QWidget* parent = nullptr);

    // Shows the chapter; the missions' rows are built again only when they
    // changed.
    void setChapter(const Chapter& chapter, bool active);
    const Chapter& chapter() const { return _chapter; }
    bool isActive() const { return _active; }
    QString title() const;
    QString subtitle() const;

private:
    QWidget* _missionRows(const Chapter& chapter) const;

    ChapterMarker* _marker;
    Chapter _chapter;
    bool _active = false;
    bool _shown = false;
};

} // namespace orvanta
