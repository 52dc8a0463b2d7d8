/*
 * Edits the scoring setup in a modal dialog: batter and fielder counts, where a fixed count or any
 * count is chosen by an option, innings, summary switches, report headings, five user stat
 * headings, two web addresses and a hidden sport choice. Form_Load fills the boxes from loadSetup;
 * Save checks the counts with validateSetup, writes everything with saveSetup and only then
 * accepts. Load and save errors and refusals show a message and leave the dialog open, or, on
 * load, with the boxes as built. Escape is swallowed, and a double-click on the sport strip
 * reveals the sport choice.
 */
#include "maintenance/ui/frmSetup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "frame/ui/AppGlobUi.h"
#include "maintenance/SetupSettings.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/dao/Error.h"

namespace {

// Caption of every message box the dialog shows.
const QString TITLE = QStringLiteral("Setup");

// The whole-number value of a box's leading number (0 when it has none).
qint64 number(const QLineEdit* box)
{
    // Example: "12abc" gives 12 and an empty box gives 0; anything past a billion in either
    // direction is clamped so the conversion to qint64 stays in range.
    const double v = platform::val(box->text());
    if (v > 1e9 || v < -1e9) {
        return v > 0 ? qint64(1e9) : qint64(-1e9);
    }
    return qint64(v);
}

QLineEdit* lineEdit(QWidget* parent, const QString& name, int maxLength = 0)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    // Zero leaves QLineEdit's default length limit in place.
    if (maxLength > 0) {
        box->setMaxLength(maxLength);
    }
    return box;
}

QRadioButton* option(QWidget* parent, const char* name, const char* caption)
{
    auto* button = new QRadioButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// Selects a count box's whole text when it takes the focus.
class SelectOnFocus : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returns false below, so the focus event still reaches the box.
        if (event->type() == QEvent::FocusIn) {
            // The cast relies on the filter being installed only on line edits, which here are the
            // two count boxes.
            auto* box = static_cast<QLineEdit*>(watched);
            // After the focus change has settled, so that a mouse click does not undo the selection.
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
        return false;
    }
};

} // namespace

frmSetup::frmSetup(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSetup"));
    setWindowTitle(TITLE);
    setModal(true);

    auto* batters = new QGroupBox(QStringLiteral("Number of Batters"), this);
    optFixed = option(batters, "optFixed", "Fixed Number of Players");
    optVariable = option(batters, "optVariable", "Any Number of Active Players");
    txtBatters = lineEdit(batters, QStringLiteral("txtBatters"), 2);
    auto* battersGrid = new QGridLayout(batters);
    battersGrid->addWidget(optFixed, 0, 0);
    battersGrid->addWidget(txtBatters, 0, 1);
    battersGrid->addWidget(optVariable, 1, 0, 1, 2);

    auto* fielders = new QGroupBox(QStringLiteral("Number of Fielders"), this);
    optFixedF = option(fielders, "optFixedF", "Fixed Number of Fielders");
    optVariableF = option(fielders, "optVariableF", "Any Number of Fielders");
    txtFielders = lineEdit(fielders, QStringLiteral("txtFielders"), 2);
    auto* fieldersGrid = new QGridLayout(fielders);
    fieldersGrid->addWidget(optFixedF, 0, 0);
    fieldersGrid->addWidget(txtFielders, 0, 1);
    fieldersGrid->addWidget(optVariableF, 1, 0, 1, 2);
    for (QLineEdit* box : {txtBatters, txtFielders}) {
        box->setMaximumWidth(40);
        APPGLOB::gmDigitsOnly(box);
        // The filter is a child of its box, so it is deleted with the box.
        box->installEventFilter(new SelectOnFocus(box));
    }

    txtInnings = lineEdit(this, QStringLiteral("txtInnings"), 2);
    txtInnings->setMaximumWidth(40);
    chkRecap = new QCheckBox(QStringLiteral("Display Inning Summaries"), this);
    chkRecap->setObjectName(QStringLiteral("chkRecap"));
    chkDisplayStats = new QCheckBox(QStringLiteral("Display Player Stats"), this);
    chkDisplayStats->setObjectName(QStringLiteral("chkDisplayStats"));

    auto* web = new QGroupBox(QStringLiteral("Web Site Link Addresses"), this);
    txtWebAddrGet = lineEdit(web, QStringLiteral("txtWebAddrGet"));
    txtWebAddr = lineEdit(web, QStringLiteral("txtWebAddr"));
    // Starting addresses that stay in place only if loading the setup fails; Form_Load overwrites
    // them otherwise.
    txtWebAddrGet->setText(QStringLiteral("https://stats.ruvata.example/roster"));
    txtWebAddr->setText(QStringLiteral("https://stats.ruvata.example/upload"));
    auto* webGrid = new QGridLayout(web);
    webGrid->addWidget(new QLabel(QStringLiteral("Fetch Rosters / Schedules"), web), 0, 0);
    webGrid->addWidget(txtWebAddrGet, 1, 0);
    webGrid->addWidget(new QLabel(QStringLiteral("Send Results"), web), 2, 0);
    webGrid->addWidget(txtWebAddr, 3, 0);

    Text1 = lineEdit(this, QStringLiteral("Text1"), 30);
    Text2 = lineEdit(this, QStringLiteral("Text2"), 50);
    for (int i = 0; i < 5; ++i) {
        // Object names take the form "txtStatHead(0)" to "txtStatHead(4)".
        txtStatHead[size_t(i)]
            = lineEdit(this, QStringLiteral("txtStatHead(") + QString::number(i) + QStringLiteral(")"), 10);
    }

    lblSport = new QLabel(QStringLiteral("Sport:"), this);
    lblSport->setObjectName(QStringLiteral("lblSport"));
    cboSport = new QComboBox(this);
    cboSport->setObjectName(QStringLiteral("cboSport"));
    cboSport->addItems({QStringLiteral("Baseball"), QStringLiteral("Softball")});
    // The sport choice starts hidden; eventFilter brings it up when the sport strip is
    // double-clicked.
    lblSport->hide();
    cboSport->hide();
    lblShowSport = new QLabel(this);
    lblShowSport->setObjectName(QStringLiteral("lblShowSport"));
    lblShowSport->setMinimumSize(200, 24);
    // The dialog filters the strip's events itself, in eventFilter.
    lblShowSport->installEventFilter(this);

    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(batters, 0, 0);
    grid->addWidget(fielders, 0, 1);
    auto* left = new QVBoxLayout;
    auto* innings = new QHBoxLayout;
    innings->addWidget(new QLabel(QStringLiteral("Number of innings:"), this));
    innings->addWidget(txtInnings);
    innings->addStretch(1);
    left->addLayout(innings);
    left->addWidget(chkRecap);
    left->addWidget(chkDisplayStats);
    left->addStretch(1);
    grid->addLayout(left, 1, 0);
    grid->addWidget(web, 1, 1);
    auto* headings = new QGridLayout;
    headings->addWidget(new QLabel(QStringLiteral("Report Heading:"), this), 0, 0);
    headings->addWidget(Text1, 0, 1, 1, 3);
    headings->addWidget(new QLabel(QStringLiteral("Report Title:"), this), 1, 0);
    headings->addWidget(Text2, 1, 1, 1, 3);
    headings->addWidget(new QLabel(QStringLiteral("User Defined Stats:"), this), 2, 0);
    for (int i = 0; i < 5; ++i) {
        // Three stat boxes per row: i = 0 to 2 fill row 2, columns 1 to 3; i = 3 and 4 fill row 3,
        // columns 1 and 2.
        headings->addWidget(txtStatHead[size_t(i)], 2 + i / 3, 1 + i % 3);
    }
    grid->addLayout(headings, 2, 0, 1, 2);
    auto* bottom = new QHBoxLayout;
    auto* strip = new QGridLayout;
    // The strip spans both cells under the label and combo, so a double-click anywhere there,
    // while they are hidden, reaches the filter.
    strip->addWidget(lblShowSport, 0, 0, 1, 2);
    strip->addWidget(lblSport, 0, 0);
    strip->addWidget(cboSport, 0, 1);
    bottom->addLayout(strip);
    bottom->addStretch(1);
    bottom->addWidget(cmdSave);
    bottom->addWidget(cmdCancel);
    grid->addLayout(bottom, 3, 0, 1, 2);

    // clicked fires only for the user's own clicks, not for setChecked, so Form_Load calls
    // countOption itself after choosing the options.
    connect(optFixed, &QRadioButton::clicked, this, [this] { countOption(txtBatters, true); });
    connect(optVariable, &QRadioButton::clicked, this, [this] { countOption(txtBatters, false); });
    connect(optFixedF, &QRadioButton::clicked, this, [this] { countOption(txtFielders, true); });
    connect(optVariableF, &QRadioButton::clicked, this, [this] { countOption(txtFielders, false); });
    connect(cmdSave, &QPushButton::clicked, this, &frmSetup::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    Form_Load();
    adjustSize();
    APPGLOB::gmCenterForm(this);
}

void frmSetup::Form_Load()
{
    maintenance::SetupSettings s;
    try {
        s = maintenance::loadSetup();
    } catch (const dao::Error& e) {
        platform::msgBox(QStringLiteral("Error loading setup properties\r\n") + e.text(),
            platform::MsgButtons::Ok,
            platform::MsgIcon::Exclamation,
            TITLE);
        // On failure the boxes stay as built: both count boxes empty and enabled, no option
        // chosen, and the starting web addresses in place.
        return;
    }
    txtBatters->setText(QString::number(s.batters));
    txtFielders->setText(QString::number(s.fielders));
    txtInnings->setText(QString::number(s.innings));
    // A stored 0 means Softball and any other value Baseball; Save writes Baseball back as 1, so a
    // different non-zero value comes back as 1.
    cboSport->setCurrentText(s.sportType == 0 ? QStringLiteral("Softball") : QStringLiteral("Baseball"));
    Text1->setText(s.heading1);
    Text2->setText(s.heading2);
    chkRecap->setChecked(s.inningRecap != 0);
    chkDisplayStats->setChecked(s.displayStats != 0);
    // A stored count of zero stands for any number of batters; any other count is fixed.
    const bool fixedBatters = s.batters != 0;
    (fixedBatters ? optFixed : optVariable)->setChecked(true);
    countOption(txtBatters, fixedBatters);
    const bool fixedFielders = s.fielders != 0;
    (fixedFielders ? optFixedF : optVariableF)->setChecked(true);
    countOption(txtFielders, fixedFielders);
    for (int i = 0; i < 5; ++i) {
        txtStatHead[size_t(i)]->setText(s.statHeads[size_t(i)]);
    }
    txtWebAddr->setText(s.webAddr);
    txtWebAddrGet->setText(s.webAddrGet);
}

void frmSetup::countOption(QLineEdit* box, bool fixed)
{
    // Choosing any number clears the box, so number() reads 0 and Save stores 0 for it. Choosing a
    // fixed count with an empty or zero box fills in 9; an existing count such as 11 is kept.
    box->setEnabled(fixed);
    if (!fixed) {
        box->clear();
    } else if (number(box) == 0) {
        box->setText(QStringLiteral("9"));
    }
}

bool frmSetup::fmValidSetup()
{
    // The checks themselves are in validateSetup; here only the field it names gets the focus
    // after its message.
    const maintenance::SetupCheck check
        = maintenance::validateSetup(number(txtBatters), number(txtFielders), number(txtInnings));
    QLineEdit* box = nullptr;
    switch (check.field) {
    case maintenance::SetupField::None:
        return true;
    case maintenance::SetupField::Batters:
        box = txtBatters;
        break;
    case maintenance::SetupField::Fielders:
        box = txtFielders;
        break;
    case maintenance::SetupField::Innings:
        box = txtInnings;
        break;
    }
    platform::msgBox(check.message);
    box->setFocus();
    return false;
}

void frmSetup::cmdSave_Click()
{
    if (!fmValidSetup()) {
        return;
    }
    maintenance::SetupSettings s;
    // The counts are validated and limited to two characters, so they fit in qint16.
    s.batters = qint16(number(txtBatters));
    s.fielders = qint16(number(txtFielders));
    s.innings = qint16(number(txtInnings));
    s.heading1 = Text1->text();
    s.heading2 = Text2->text();
    for (int i = 0; i < 5; ++i) {
        s.statHeads[size_t(i)] = txtStatHead[size_t(i)]->text();
    }
    s.inningRecap = chkRecap->isChecked() ? 1 : 0;
    s.displayStats = chkDisplayStats->isChecked() ? 1 : 0;
    s.webAddr = txtWebAddr->text();
    s.webAddrGet = txtWebAddrGet->text();
    s.sportType = cboSport->currentText() == QStringLiteral("Baseball") ? 1 : 0;
    try {
        const maintenance::SetupSaveResult result = maintenance::saveSetup(s);
        // A refusal leaves the dialog open with the user's entries as they are.
        if (!result.saved) {
            platform::msgBox(result.refusal, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, TITLE);
            return;
        }
    } catch (const dao::Error& e) {
        platform::msgBox(QStringLiteral("Error saving setup properties\r\n") + e.text(),
            platform::MsgButtons::Ok,
            platform::MsgIcon::Exclamation,
            TITLE);
        return;
    }
    // Reached only after validation and a save that neither failed nor was refused.
    accept();
}

void frmSetup::keyPressEvent(QKeyEvent* event)
{
    // Only Save and Cancel end the dialog; Escape is not Cancel here.
    if (event->key() == Qt::Key_Escape) {
        // Accepting the event keeps QDialog from treating Escape as reject.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmSetup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblShowSport && event->type() == QEvent::MouseButtonDblClick) {
        lblSport->show();
        cboSport->show();
        // Both are raised above the strip label they overlay, and the double-click is consumed.
        lblSport->raise();
        cboSport->raise();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
