#include <QImage>
#include <QPainter>
#include <QtTest>

#include "board/FieldGeometry.h"
#include "board/ui/FieldPicture.h"
#include "board/ui/FldDraw.h"
#include "platform/Twips.h"

using board::POINTAPI;

namespace {

constexpr qint32 WHITE = platform::oleRgb(255, 255, 255);
constexpr qint32 RED = platform::oleRgb(255, 0, 0);
constexpr qint32 BLUE = platform::oleRgb(0, 0, 255);
constexpr qint32 GRASS = platform::oleRgb(0, 192, 0);
constexpr qint32 DIRT = platform::oleRgb(255, 128, 0);
constexpr qint32 LINE = platform::oleRgb(255, 255, 255);

QImage blank(int w = 200, int h = 200)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// The stored colour a pixel shows.
qint32 at(const QImage& img, int x, int y)
{
    const QColor c = img.pixelColor(x, y);
    return platform::oleRgb(c.red(), c.green(), c.blue());
}

bool anyNear(const QImage& img, POINTAPI p, int reach, qint32 color)
{
    for (int y = p.y - reach; y <= p.y + reach; ++y) {
        for (int x = p.x - reach; x <= p.x + reach; ++x) {
            if (img.rect().contains(x, y) && at(img, x, y) == color) {
                return true;
            }
        }
    }
    return false;
}

struct Probe
{
    int x;
    int y;
    bool filled;
};

} // namespace

Q_DECLARE_METATYPE(QList<Probe>)

class tst_FldDraw : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void pie_data();
    void pie();
    void pieWithoutColorUsesCurrentBrush();
    void arc_data();
    void arc();
    void arcGivesBackThePenAndFillsNothing();
    void bar_data();
    void bar();
    void box_data();
    void box();
    void boxNudgesTheLastSideAt45And135Only_data();
    void boxNudgesTheLastSideAt45And135Only();
    void brushCacheKeepsTenColoursAndStillFillsTheEleventh();
    void polygonWithoutPointsFillsNothing();
    void fieldPictureProbes_data();
    void fieldPictureProbes();
    void dugoutsFollowTheHomeSide_data();
    void dugoutsFollowTheHomeSide();
};

void tst_FldDraw::init()
{
    FLDDRAW::fdResetBrushCache();
}

void tst_FldDraw::pie_data()
{
    QTest::addColumn<int>("startAngle");
    QTest::addColumn<int>("endAngle");
    QTest::addColumn<QList<Probe>>("probes");
    // Centre (100, 100), radius 40: probes at half the radius in each direction and just outside.
    const Probe left {80, 100, true}, right {120, 100, true}, up {100, 80, true}, down {100, 120, true};
    const auto off = [](Probe p) {
        return Probe {p.x, p.y, false};
    };
    QTest::newRow("0 to 0 fills the whole disc") << 0 << 0 << QList<Probe> {left, right, up, down, {100, 145, false}};
    QTest::newRow("360 apart fills the whole disc") << 10 << 370 << QList<Probe> {left, right, up, down};
    QTest::newRow("135 to 225 is the quarter pointing left")
        << 135 << 225 << QList<Probe> {left, off(right), off(up), off(down)};
    QTest::newRow("315 to 45 is the quarter pointing right")
        << 315 << 45 << QList<Probe> {off(left), right, off(up), off(down)};
    QTest::newRow("45 to 135 is the quarter pointing up")
        << 45 << 135 << QList<Probe> {off(left), off(right), up, off(down)};
    QTest::newRow("225 to 315 is the quarter pointing down")
        << 225 << 315 << QList<Probe> {off(left), off(right), off(up), down};
}

// Catches sectors swept clockwise, from the wrong ray, or a degenerate sweep drawn as nothing.
void tst_FldDraw::pie()
{
    QFETCH(int, startAngle);
    QFETCH(int, endAngle);
    QFETCH(QList<Probe>, probes);
    QImage img = blank();
    {
        QPainter p(&img);
        FLDDRAW::fdDrawPie(p, {100, 100}, 40, qint16(startAngle), qint16(endAngle), RED);
    }
    for (const Probe& pr : probes) {
        QCOMPARE(at(img, pr.x, pr.y) == RED, pr.filled);
    }
}

// Catches a sector without colour that ignores the brush the last selection left.
void tst_FldDraw::pieWithoutColorUsesCurrentBrush()
{
    QImage img = blank();
    {
        QPainter p(&img);
        FLDDRAW::fdSelectBrush(p, BLUE);
        FLDDRAW::fdDrawPie(p, {100, 100}, 30, 0, 0);
    }
    QCOMPARE(at(img, 100, 100), BLUE);
    // No outline pen: the disc's rim is blue, not black.
    QVERIFY(!anyNear(img, {100, 70}, 3, platform::oleRgb(0, 0, 0)));
}

void tst_FldDraw::arc_data()
{
    QTest::addColumn<int>("startAngle");
    QTest::addColumn<int>("endAngle");
    QTest::addColumn<QList<Probe>>("probes");
    // Centre (100, 100), radius 50: the four points on the circle, and the centre.
    const Probe right {150, 100, true}, up {100, 50, true}, left {50, 100, true}, down {100, 150, true};
    const auto off = [](Probe p) {
        return Probe {p.x, p.y, false};
    };
    QTest::newRow("0 to 360 is the whole circle")
        << 0 << 360 << QList<Probe> {right, up, left, down, {100, 100, false}};
    QTest::newRow("45 to 135 is the upper quarter") << 45 << 135 << QList<Probe> {off(right), up, off(left), off(down)};
}

// Catches arcs swept clockwise or filled like a sector.
void tst_FldDraw::arc()
{
    QFETCH(int, startAngle);
    QFETCH(int, endAngle);
    QFETCH(QList<Probe>, probes);
    QImage img = blank();
    {
        QPainter p(&img);
        FLDDRAW::fdDrawArc(p, {100, 100}, 50, qint16(startAngle), qint16(endAngle), RED, 2);
    }
    for (const Probe& pr : probes) {
        QCOMPARE(anyNear(img, {pr.x, pr.y}, 1, RED), pr.filled);
    }
}

// Catches an arc that leaves its pen selected, so later fills get an outline, or a hollow brush behind.
void tst_FldDraw::arcGivesBackThePenAndFillsNothing()
{
    QImage img = blank();
    QPainter p(&img);
    FLDDRAW::fdSelectBrush(p, BLUE);
    FLDDRAW::fdDrawArc(p, {100, 100}, 30, 0, 360, RED, 3);
    QCOMPARE(p.pen().style(), Qt::NoPen);
    QCOMPARE(p.brush().color(), QColor(Qt::blue));
    p.end();
    QCOMPARE(at(img, 100, 100), WHITE);
}

void tst_FldDraw::bar_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("thickness");
    QTest::addColumn<int>("angle");
    QTest::addColumn<QList<Probe>>("probes");
    // Start (50, 50). The line of the bar's length runs at 45 degrees through the start point; the
    // probes lie 2.5 pixels on either side of its middle.
    QTest::newRow("45, length 10, thickness -5: up right, on the lower right side")
        << 10 << -5 << 45 << QList<Probe> {{55, 48, true}, {52, 45, false}, {46, 55, false}};
    QTest::newRow("45, length -10, thickness -5: down left, still on the lower right side")
        << -10 << -5 << 45 << QList<Probe> {{48, 55, true}, {45, 52, false}, {55, 48, false}};
    QTest::newRow("45, length 10, thickness 5: up right, on the upper left side")
        << 10 << 5 << 45 << QList<Probe> {{52, 45, true}, {55, 48, false}};
    QTest::newRow("0, length 20, thickness 4: a flat bar above the start")
        << 20 << 4 << 0 << QList<Probe> {{60, 47, true}, {60, 52, false}, {45, 47, false}};
}

// Catches bars turned the wrong way, mirrored thickness or a negative length that is ignored.
void tst_FldDraw::bar()
{
    QFETCH(int, length);
    QFETCH(int, thickness);
    QFETCH(int, angle);
    QFETCH(QList<Probe>, probes);
    QImage img = blank(100, 100);
    {
        QPainter p(&img);
        FLDDRAW::fdDrawBar(p, {50, 50}, qint16(length), qint16(thickness), qint16(angle), RED);
    }
    for (const Probe& pr : probes) {
        QCOMPARE(at(img, pr.x, pr.y) == RED, pr.filled);
    }
}

void tst_FldDraw::box_data()
{
    QTest::addColumn<int>("sides");
    QTest::addColumn<QList<bool>>("drawn"); // top, right, bottom, left
    QTest::newRow("4 sides") << 4 << QList<bool> {true, true, true, true};
    QTest::newRow("3 sides: no left") << 3 << QList<bool> {true, true, true, false};
    QTest::newRow("2 sides: right and bottom") << 2 << QList<bool> {false, true, true, false};
    QTest::newRow("1 side: bottom") << 1 << QList<bool> {false, false, true, false};
    QTest::newRow("0 sides: nothing") << 0 << QList<bool> {false, false, false, false};
    QTest::newRow("negative sides: nothing") << -1 << QList<bool> {false, false, false, false};
}

// Catches a box whose corners are not at centre +- (sizeA / 2, sizeB / 2) or whose sides come in the
// wrong order.
void tst_FldDraw::box()
{
    QFETCH(int, sides);
    QFETCH(QList<bool>, drawn);
    QImage img = blank();
    {
        QPainter p(&img);
        FLDDRAW::fdDrawBox(p, {100, 100}, 40, 20, 2, qint16(sides), 0, RED);
    }
    // Corners (80, 90) and (120, 110). Top and bottom bars lie inside the box, right and left outside.
    const QList<Probe> probes {{100, 90, drawn[0]}, {121, 100, drawn[1]}, {100, 109, drawn[2]}, {79, 100, drawn[3]}};
    for (const Probe& pr : probes) {
        QCOMPARE(at(img, pr.x, pr.y) == RED, pr.filled);
    }
    QCOMPARE(at(img, 100, 100), WHITE);
}

void tst_FldDraw::boxNudgesTheLastSideAt45And135Only_data()
{
    QTest::addColumn<int>("angle");
    QTest::addColumn<int>("startX");
    QTest::addColumn<int>("startY");
    // Box at (100, 100), 20 x 40. Corner Q from the turn angle / 6.283 radians, then nudged.
    QTest::newRow("45 moves Q by a tenth of (dx, dy)") << 45 << 108 << 122;
    QTest::newRow("135 moves Q back by (0.25 dx, 0.85 dy)") << 135 << 123 << 98;
}

// Catches the coach's boxes drawn with the ordinary degree turn or without the old nudge.
void tst_FldDraw::boxNudgesTheLastSideAt45And135Only()
{
    QFETCH(int, angle);
    QFETCH(int, startX);
    QFETCH(int, startY);
    QImage box = blank();
    QImage bar = blank();
    {
        QPainter p(&box);
        FLDDRAW::fdDrawBox(p, {100, 100}, 20, 40, 2, 1, qint16(angle), RED);
    }
    {
        QPainter p(&bar);
        FLDDRAW::fdDrawBar(p, {startX, startY}, 20, 2, qint16(angle), RED);
    }
    QCOMPARE(box, bar);
}

// Catches a cache that creates a brush per call, drops the tenth colour, or fills an eleventh colour
// with another cached brush.
void tst_FldDraw::brushCacheKeepsTenColoursAndStillFillsTheEleventh()
{
    QImage img = blank();
    QPainter p(&img);
    FLDDRAW::fdSelectBrush(p, RED);
    FLDDRAW::fdSelectBrush(p, RED);
    QCOMPARE(FLDDRAW::fdCachedBrushCount(), 1);
    for (int i = 1; i <= 9; ++i) {
        FLDDRAW::fdSelectBrush(p, platform::oleRgb(i, 0, 0));
    }
    QCOMPARE(FLDDRAW::fdCachedBrushCount(), 10);
    FLDDRAW::fdDrawPie(p, {100, 100}, 20, 0, 0, BLUE);
    p.end();
    QCOMPARE(FLDDRAW::fdCachedBrushCount(), 10);
    QCOMPARE(at(img, 100, 100), BLUE);
}

// Catches a polygon call that reads past its points.
void tst_FldDraw::polygonWithoutPointsFillsNothing()
{
    QImage img = blank();
    QPainter p(&img);
    const std::array<POINTAPI, 1> one {POINTAPI {10, 10}};
    QCOMPARE(FLDDRAW::fdDrawPolygon(p, one, 0, RED), qint16(0));
    QCOMPARE(FLDDRAW::fdDrawPolygon(p, one, 5, RED), qint16(1)); // count beyond the points is cut
}

namespace {

// The field of the board at its minimum size: play log top 72, Ball button bottom 410.
board::FieldGeometry minimumField()
{
    board::FieldFrame f;
    f.playLogTop = 72;
    f.ballButtonBottom = 410;
    f.innerWidth = 644;
    f.battingWidth = 193;
    f.defenseWidth = 193;
    return board::FieldGeometry(f);
}

QImage paintedField(const board::FieldGeometry& g, qint16 sport)
{
    QImage img(644, 486, QImage::Format_RGB32);
    QPainter p(&img);
    FLDDRAW::fdDrawBar(p, {0, 486}, 644, 486, 0, GRASS);
    board::paintFieldPicture(p, g, sport, {GRASS, DIRT, LINE});
    return img;
}

} // namespace

void tst_FldDraw::fieldPictureProbes_data()
{
    QTest::addColumn<int>("sport");
    QTest::addColumn<QString>("where");
    QTest::addColumn<qint32>("color");
    QTest::newRow("baseball: infield grass inside the diamond") << 1 << "grass" << GRASS;
    QTest::newRow("softball: no infield grass, dirt inside") << 0 << "grass" << DIRT;
    QTest::newRow("the mound is dirt") << 1 << "mound" << DIRT;
    QTest::newRow("dirt behind second base") << 1 << "behind second" << DIRT;
    QTest::newRow("foul ground beside home is grass") << 1 << "foul ground" << GRASS;
    QTest::newRow("second base is white") << 1 << "second base" << LINE;
    QTest::newRow("the first-base line is white") << 1 << "first-base line" << LINE;
    QTest::newRow("the fence at centre field is white") << 1 << "fence" << LINE;
    QTest::newRow("on-deck circle is dirt") << 0 << "on deck" << DIRT;
}

// Catches a field painted in the wrong order, scale or place (grass over dirt, lines missing).
void tst_FldDraw::fieldPictureProbes()
{
    QFETCH(int, sport);
    QFETCH(QString, where);
    QFETCH(qint32, color);
    const board::FieldGeometry g = minimumField();
    const QImage img = paintedField(g, qint16(sport));
    const POINTAPI c = g.ptSpot[1];
    const POINTAPI home = g.ptSpot[2];
    const POINTAPI second = g.ptSpot[4];
    if (where == QLatin1String("grass")) {
        QCOMPARE(at(img, g.at(c, 20, 20).x, g.at(c, 20, 20).y), color);
    } else if (where == QLatin1String("mound")) {
        QCOMPARE(at(img, c.x, c.y), color);
    } else if (where == QLatin1String("behind second")) {
        QCOMPARE(at(img, g.at(second, 0, -20).x, g.at(second, 0, -20).y), color);
    } else if (where == QLatin1String("foul ground")) {
        QCOMPARE(at(img, g.at(home, -60, -20).x, g.at(home, -60, -20).y), color);
    } else if (where == QLatin1String("second base")) {
        QCOMPARE(at(img, g.at(second, 0, 1.5).x, g.at(second, 0, 1.5).y), color);
    } else if (where == QLatin1String("first-base line")) {
        const POINTAPI onLine = g.at(home, 80, -80);
        QVERIFY(anyNear(img, onLine, 1, color));
        QVERIFY(!anyNear(img, {onLine.x - 5, onLine.y - 5}, 1, color));
    } else if (where == QLatin1String("fence")) {
        QVERIFY(anyNear(img, {home.x, home.y - g.ft(225)}, 1, color));
        QVERIFY(!anyNear(img, {home.x, home.y - g.ft(225) + 5}, 1, color));
    } else if (where == QLatin1String("on deck")) {
        QCOMPARE(at(img, g.at(home, -30, 15).x, g.at(home, -30, 15).y), color);
        QCOMPARE(at(img, g.at(home, 30, 15).x, g.at(home, 30, 15).y), color);
    }
}

void tst_FldDraw::dugoutsFollowTheHomeSide_data()
{
    QTest::addColumn<QString>("homeSide");
    QTest::addColumn<qint32>("thirdBaseSide");
    QTest::addColumn<qint32>("firstBaseSide");
    QTest::newRow("L puts the home team on the third-base side") << "L" << RED << BLUE;
    QTest::newRow("R puts it on the first-base side") << "R" << BLUE << RED;
    QTest::newRow("an empty side as R") << "" << BLUE << RED;
    QTest::newRow("lower-case l is not L") << "l" << BLUE << RED;
}

// Catches dugouts painted in swapped colours or not mirrored about home plate.
void tst_FldDraw::dugoutsFollowTheHomeSide()
{
    QFETCH(QString, homeSide);
    QFETCH(qint32, thirdBaseSide);
    QFETCH(qint32, firstBaseSide);
    const board::FieldGeometry g = minimumField();
    QImage img(644, 486, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        board::paintDugouts(p, g, homeSide, RED, BLUE);
    }
    // The middle of each 15 x 50 ft bar.
    const POINTAPI left = g.ptDugoutLeft;
    const POINTAPI right = g.ptDugoutRight;
    const POINTAPI thirdMiddle = g.at(left, 7.5 * 0.7071 - 25 * 0.7071, -7.5 * 0.7071 - 25 * 0.7071);
    const POINTAPI firstMiddle = g.at(right, -7.5 * 0.7071 + 25 * 0.7071, -7.5 * 0.7071 - 25 * 0.7071);
    QCOMPARE(at(img, thirdMiddle.x, thirdMiddle.y), thirdBaseSide);
    QCOMPARE(at(img, firstMiddle.x, firstMiddle.y), firstBaseSide);
    QCOMPARE(thirdMiddle.x + firstMiddle.x, 2 * g.ptSpot[6].x);
}

QTEST_MAIN(tst_FldDraw)
#include "tst_FldDraw.moc"
