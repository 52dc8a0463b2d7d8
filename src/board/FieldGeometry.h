#pragma once

#include <array>

#include <QList>
#include <QRect>
#include <QSize>

#include "board/PointApi.h"

namespace board {

// Where the board's layout has put the controls the field is fitted between, in pixels.
struct FieldFrame
{
    int playLogTop = 0; // top of lstPlayLog: the field's top
    int ballButtonBottom = 0; // top of cmdBall plus its height: the field's bottom
    int innerWidth = 0; // the window's client width
    int battingWidth = 0; // width of ssBattingOrder
    int defenseWidth = 0; // width of ssDefense
};

// The sizes of the labels that stand on the field.
struct FieldLabelSizes
{
    QSize base; // lblBase: the drop targets on the spots
    QSize runner; // lblOff: the batter, the runners and the due-up batter
    QSize fielder; // lblDef
};

// The field drawn to scale between the play log and the play buttons: d pixels stand for the 127.28
// feet from home plate to second base of a 90-foot diamond, for baseball and softball alike. Every
// length in feet becomes pixels rounded half to even; a point given as another point plus feet is
// rounded as a whole.
class FieldGeometry
{
public:
    FieldGeometry() = default;
    explicit FieldGeometry(const FieldFrame& frame);
    // The field with the centre of the diamond (spot 1) at centre and d pixels from home plate to
    // second base.
    FieldGeometry(POINTAPI centre, int d);

    // The field of frame, made smaller where a label standing on it would come within `gap` pixels
    // of an obstacle (the grids and panels around the field): the largest field, up to the frame's
    // own, whose labels all stand clear, with home plate where the frame's own has it. Where not even
    // a field of SMALLEST_D stands clear, the field of SMALLEST_D (or the frame's own, when smaller):
    // what lies under an obstacle is then cut off by it.
    static FieldGeometry fitted(
        const FieldFrame& frame, const FieldLabelSizes& sizes, const QList<QRect>& obstacles, int gap);
    static constexpr int SMALLEST_D = 100;

    // Every place a label of the field can stand, as the board places them: the base labels of spots
    // 2..9, the runner labels on spots 3..9, the batter on either side of the plate, the due-up batter
    // on either side of home, the fielders of positions 1..10.
    QList<QRect> labelPlaces(const FieldLabelSizes& sizes) const;

    // Spot centres 1..9: 1 centre of the diamond, 2 home plate, 3 first, 4 second, 5 third, 6 home
    // again (a runner scores), 7..9 the middle of the path from first, second, third.
    std::array<POINTAPI, 10> ptSpot {};
    // Fielder label centres by position 1..10 (10 the extra fielder).
    std::array<POINTAPI, 11> ptFielder {};
    double dPixelsPerFoot = 0;
    int d = 0; // home plate to second base, pixels
    POINTAPI ptDugoutLeft; // start corners of the two dugout bars
    POINTAPI ptDugoutRight;
    qint16 iDugoutDepth = 0; // 15 ft
    qint16 iDugoutLength = 0; // 50 ft
    qint16 iDueUpOffset = 0; // 30 ft: horizontal distance of the due-up label from home plate

    // f feet as a pixel length, rounded.
    int ft(double feet) const;
    // p moved by dx, dy feet (y downward), rounded as a whole.
    POINTAPI at(POINTAPI p, double dxFeet, double dyFeet) const;

    // A label of the given size centred on a point (left = x - width / 2, rounded).
    static QRect centredOn(POINTAPI p, QSize size);
    // The base label of spot 2..9, centred on its spot.
    QRect baseLabel(int spot, QSize size) const;
    // The fielder label of position 1..10, centred on its point.
    QRect fielderLabel(int position, QSize size) const;
    // The batter's label beside the plate label: right of it when he bats left-handed ("L"),
    // otherwise left of it.
    static QRect batterLabel(const QRect& basePlate, QSize size, bool batsLeft);
    // The due-up label in the on-deck circle of the batting team's side, from the scored-runner label.
    QRect dueUpLabel(const QRect& scoredLabel, QSize size, bool battingOnRight) const;
    // The out drop targets over the dugouts, index 1 (third-base side) or 3 (first-base side).
    QRect dugoutLabel(int index) const;
};

} // namespace board
