#pragma once

#include "ScoreBoard.h"

// Where the smileys of the score board stand: rows of BoxesPerRow boxes, filling outwards from
// the separator line, the correct field above and the wrong field below it.
struct ScoreBoardLayout {
    int BoxSize;
    int BoxSpacing;
    int BoxesPerRow;
    // Clear space between the line and the nearest row of each field.
    int GapToSeparator;
};

inline constexpr ScoreBoardLayout BoardLayout{19, 24, 3, 7};

struct BoxPosition {
    int Left;
    int Top;
};

// Where box number (1 to ScoreBoxCount) of a field goes, given the separator's place.
constexpr BoxPosition ScoreBoxPosition(bool correctField, int number, int separatorLeft,
                                       int separatorTop, int separatorHeight) {
    const int columnOffset = ((number - 1) % BoardLayout.BoxesPerRow) * BoardLayout.BoxSpacing;
    const int rowOffset = ((number - 1) / BoardLayout.BoxesPerRow) * BoardLayout.BoxSpacing;
    const int top =
        correctField ? separatorTop - BoardLayout.BoxSize - BoardLayout.GapToSeparator - rowOffset
                     : separatorTop + separatorHeight + BoardLayout.GapToSeparator + rowOffset;
    return {separatorLeft + columnOffset, top};
}
