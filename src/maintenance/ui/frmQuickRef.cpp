/*
 * Builds the quick reference card as fixed labels laid out in two grids side by side: shortcuts,
 * fielder keys and the support line on the left; the on-top switch, window letters, the drawn
 * field and the putout and assist rule on the right. The captions come from static key/action
 * tables run through shown(), and the window takes the size its layout asks for. The only
 * behaviour after construction is the check box, which sets or clears the stay-on-top state.
 */
#include "maintenance/ui/frmQuickRef.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "frame/ui/AppGlobUi.h"

const QString frmQuickRef::SUPPORT_PHONE = QStringLiteral("(555) 010-0140");

namespace {

// One line of the card: the key caption on the left and what it does on the right, both stored
// with doubled ampersands.
struct Pair
{
    const char* key;
    const char* action;
};

const Pair SHORTCUTS[] = {
    {"Alt+O", "Batter Out"},
    {"Alt+0 (zero)", "On Deck Player to Batter's Box"},
    {"Alt+1", "Move Batter to First"},
    {"Alt+2", "Move Batter to Second"},
    {"Alt+3", "Move Batter to Third"},
    {"Alt+4", "Home Run"},
    {"U", "Undo Play"},
    {"S", "Skip Batter"},
    {"Ctrl+2", "Move Runner Closest to Second to The Base"},
    {"Ctrl+3", "Move Runner Closest to Third to The Base"},
    {"Ctrl+4", "Move Runner Closest to Home to Home"},
    {"Ctrl+5", "Take Runner on First (or between 1st && 2nd) Out"},
    {"Ctrl+6", "Take Runner on Second (or between 2nd && 3rd) Out"},
    {"Ctrl+7", "Take Runner on Third (or between 3rd && home) Out"},
};

// Ten entries, which the constructor's loop reads by index, three to a row.
const Pair FIELDERS[] = {
    {"F1", "Pitcher"},
    {"F2", "Catcher"},
    {"F3", "First Baseman"},
    {"F4", "Second Baseman"},
    {"F5", "Third Baseman"},
    {"F6", "Shortstop"},
    {"F7", "Left Fielder"},
    {"F8", "Center Fielder"},
    {"F9", "Right Fielder"},
    {"F10", "Extra Fielder (Softball)"},
};

const Pair WINDOWS[] = {
    {"B", "ScoreBoard"},
    {"P", "Pitcher Stats"},
    {"O", "Offensive"},
    {"L", "Play Log"},
    {"D", "Defensive"},
};

// Captions are stored as the old labels had them: "&&" shows a single ampersand.
QString shown(const char* caption)
{
    // For example "PUTOUTS && ASSISTS" becomes "PUTOUTS & ASSISTS"; a single ampersand is left as
    // it stands.
    return QString::fromLatin1(caption).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

QLabel* heading(QWidget* parent, const char* text)
{
    auto* l = new QLabel(shown(text), parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The field with the fielders' position numbers where they stand.
class FieldDiagram : public QWidget
{
public:
    explicit FieldDiagram(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(200, 180);
    }

protected:
    // Draws on a fixed 200 by 180 widget in its own pixel coordinates: home plate near the bottom
    // centre, the foul lines spreading up to the sides, and only the paths from first and third to
    // second. Each number is centred in a 24 by 16 box around its point.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF home(100, 165);
        const QPointF first(150, 115);
        const QPointF second(100, 65);
        const QPointF third(50, 115);
        p.drawLine(home, QPointF(190, 75)); // the foul lines
        p.drawLine(home, QPointF(10, 75));
        p.drawLine(first, second); // the base paths up to second
        p.drawLine(third, second);
        const auto number = [&p](const char* text, QPointF at) {
            p.drawText(QRectF(at.x() - 12, at.y() - 8, 24, 16), Qt::AlignCenter, QString::fromLatin1(text));
        };
        number("2", home + QPointF(0, 8));
        number("1", QPointF(100, 120));
        number("3", first + QPointF(12, 0));
        number("5", third - QPointF(12, 0));
        number("4", QPointF(128, 72));
        number("6", QPointF(72, 72));
        number("7", QPointF(30, 30));
        number("8", QPointF(100, 15));
        number("9", QPointF(170, 30));
        number("10", QPointF(62, 18));
    }
};

} // namespace

frmQuickRef::frmQuickRef(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmQuickRef"));
    setWindowTitle(QStringLiteral("Quick Reference Card"));
    setFont(QFont(QStringLiteral("Arial"), 8));

    auto* title = new QLabel(QStringLiteral("TALLYVANE"), this);
    title->setFont(QFont(QStringLiteral("Times New Roman"), 20, QFont::Bold));

    auto* left = new QGridLayout;
    int row = 0;
    // The left grid is six columns wide, so that three key/name pairs of fielders fit on one row;
    // titles and headings span all six.
    left->addWidget(title, row++, 0, 1, 6);
    left->addWidget(heading(this, "KEYBOARD SHORTCUTS"), row++, 0, 1, 6);
    for (const Pair& p : SHORTCUTS) {
        left->addWidget(new QLabel(shown(p.key), this), row, 0);
        left->addWidget(new QLabel(shown(p.action), this), row++, 1, 1, 5);
    }
    left->addWidget(heading(this, "ADD FIELDERS TO DEFENSIVE PLAY "), row++, 0, 1, 6);
    for (int i = 0; i < 10; ++i) {
        // Index i goes to row row + i / 3 and column pair 2 * (i % 3): F5 (i = 4) lands on the
        // second row in columns 2 and 3, and F10 (i = 9) alone on the fourth row in columns 0 and
        // 1.
        left->addWidget(new QLabel(shown(FIELDERS[i].key), this), row + i / 3, 2 * (i % 3));
        left->addWidget(new QLabel(shown(FIELDERS[i].action), this), row + i / 3, 2 * (i % 3) + 1);
    }
    // The ten fielders take rows row to row + 3, so the next free row is four further down.
    row += 4;
    left->addWidget(new QLabel(QStringLiteral("TECH SUPPORT: ") + SUPPORT_PHONE, this), row++, 0, 1, 6);

    chkOnTop = new QCheckBox(this);
    chkOnTop->setObjectName(QStringLiteral("chkOnTop"));
    chkOnTop->setToolTip(QStringLiteral("Form Always On Top"));
    auto* right = new QGridLayout;
    // The switch sits alone in the right-hand column of the top row, in the card's corner.
    right->addWidget(chkOnTop, 0, 1, Qt::AlignRight);
    right->addWidget(heading(this, "WINDOWS"), 1, 0, 1, 2);
    int r = 2;
    for (const Pair& p : WINDOWS) {
        right->addWidget(new QLabel(shown(p.key), this), r, 0);
        right->addWidget(new QLabel(shown(p.action), this), r++, 1);
    }
    right->addWidget(new FieldDiagram(this), r++, 0, 1, 2);
    right->addWidget(heading(this, "PUTOUTS && ASSISTS"), r++, 0, 1, 2);
    auto* putouts
        = new QLabel(QStringLiteral("<b>Putouts</b> are credited to the last fielder in the defensive play."), this);
    auto* assists = new QLabel(QStringLiteral("<b>Assists</b> are credited to all fielders in the defensive play, "
                                              "except the last person in the defensive play."),
        this);
    // The labels hold bold tags, which QLabel shows as rich text; wrapping keeps the long
    // sentences within the two columns.
    for (QLabel* l : {putouts, assists}) {
        l->setWordWrap(true);
        right->addWidget(l, r++, 0, 1, 2);
    }
    // The stretch below the last row keeps the right-hand items packed at the top when the left
    // side is taller.
    right->setRowStretch(r, 1);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right);
    // With a fixed size constraint the window takes its layout's size hint and cannot be resized
    // by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(chkOnTop, &QCheckBox::toggled, this, &frmQuickRef::chkOnTop_Click);
    // The size is settled before centring, so that the centre is worked out from the final
    // dimensions.
    adjustSize();
    APPGLOB::gmCenterForm(this);
}

void frmQuickRef::chkOnTop_Click()
{
    // Reads the box's state rather than the toggled value, so the window follows whatever the box
    // now shows.
    APPGLOB::gmSetOnTop(this, chkOnTop->isChecked());
}
