/*
 * Implements a modal dialog that creates, opens, edits, validates and saves report layouts held in
 * the database behind m_db. The upper fields hold the page settings. The Columns group edits
 * mvColumns, a 1-based table of column slots whose positions match the cboColumn items (index +
 * 1); each slot may name a statistic from mvStatDefaults. A statistic shown in cboStatistics sits
 * one place after its index in mvStatDefaults, because item 0 is a blank entry meaning "no
 * statistic". Many control changes made by code run handlers that set mbChanged, so New, Open and
 * Formulas clear it as their last step.
 */
#include "reports/ui/frmReports.h"

#include <cmath>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFont>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "frame/PrintFile.h"
#include "frame/ui/AppGlobUi.h"
#include "frame/ui/BusyPointer.h"
#include "frame/ui/CharFilterValidator.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/dao/Error.h"
#include "platform/ui/NamedWidgets.h"
#include "reports/ReportColumns.h"
#include "reports/ui/ReportImportUi.h"
#include "reports/ui/frmNewRpt.h"
#include "statistics/ui/frmSelForm.h"

namespace {

const QString EDIT_TITLE = QStringLiteral("Edit Reports");
const QString SAVE_TITLE = QStringLiteral("Save Report");
const QString SAVE_QUESTION = QStringLiteral("Save current changes?");
const QString FONT_SAMPLE = QStringLiteral("AaBbCc123");
const QString TEAM = QStringLiteral("Team");

constexpr int NAME_LENGTH = 30;
constexpr int CAPTION_LENGTH = 30;
constexpr int SUBCAPTION_LENGTH = 50;
// Column captions are this short except on Team layouts, where followType raises the limit to
// TEAM_COLUMN_CAPTION_LENGTH.
constexpr int COLUMN_CAPTION_LENGTH = 4;
constexpr int TEAM_COLUMN_CAPTION_LENGTH = 6;
// fmIsValidRep only warns, without refusing, when the column width is below this; the warning's
// text spells out the same .25 inches.
constexpr double RECOMMENDED_WIDTH = 0.25;

// Creates a named line edit; a maxLength of 0 or less leaves QLineEdit's own limit in place, as
// the column-width box does.
QLineEdit* box(const char* name, int maxLength, QWidget* parent)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0) {
        b->setMaxLength(maxLength);
    }
    return b;
}

// Creates a named combo box; the editable ones (font size, lines per page) accept typed values,
// which fmIsValidRep checks later.
QComboBox* combo(const char* name, bool editable, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(editable);
    if (editable) {
        // What is typed is what is stored: no item completes "3" into "30".
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCompleter(nullptr);
    }
    return c;
}

QAction* item(QMenu* menu, const char* name, const QString& caption)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// Builds the bare item label with no space, e.g. position 3 gives "Column3"; columnLabel and
// cmdApply_Click append the statistic to it.
QString columnWord(int position)
{
    return QStringLiteral("Column") + QString::number(position);
}

// Rejects a field during validation: beeps, shows an exclamation box under the edit title, then
// puts focus on the field the user must fix.
void refuse(const QString& text, QWidget* focus)
{
    QApplication::beep();
    platform::msgBox(text, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, EDIT_TITLE);
    focus->setFocus();
}

// The whole number a size or lines-per-page box holds when it lies in [low, high].
std::optional<int> boundedWhole(const QString& text, int low, int high)
{
    const double value = platform::val(text);
    // The range is checked before rounding, so with high 20 the text "20.4" is refused even though
    // it would round to 20.
    if (value < low || value > high) {
        return std::nullopt;
    }
    // Half-even rounding sends 12.5 to 12 and 13.5 to 14.
    return int(platform::roundHalfEven(value));
}

} // namespace

frmReports::frmReports(dao::Database& db, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("frmReports"));
    setWindowTitle(QStringLiteral("Modify Report Designs"));
    setModal(true);
    // The controls must exist before the fills below touch them.
    buildControls();
    // Form_Load
    fmFillCombos();
    // Builds the column list for whatever count mvColumns starts with; New and Open rebuild it for
    // the chosen layout.
    fmFillColumns(mvColumns.count());
    // The fills above run handlers that set mbChanged (fmFillCombos calls cboFont_Click), so it is
    // cleared after them.
    mbChanged = false;
    // Nothing is editable until New or Open loads a layout; mnuSave_Click relies on txtName being
    // disabled to refuse saving then.
    fmDisableEdit();
    resize(sizeHint());
    APPGLOB::gmCenterForm(this);
}

void frmReports::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menuBar"));
    layout->setMenuBar(bar);
    mnuReports = bar->addMenu(QStringLiteral("Report"));
    mnuReports->setObjectName(QStringLiteral("mnuReports"));
    mnuNew = item(mnuReports, "mnuNew", QStringLiteral("&New"));
    mnuOpen = item(mnuReports, "mnuOpen", QStringLiteral("&Open"));
    mnuSave = item(mnuReports, "mnuSave", QStringLiteral("&Save"));
    mnuReports->addSeparator();
    mnuImport = item(mnuReports, "mnuImport", QStringLiteral("&Import"));
    mnuReports->addSeparator();
    mnuExit = item(mnuReports, "mnuExit", QStringLiteral("E&xit"));
    mnuFormulas = bar->addMenu(QStringLiteral("Formulas"));
    mnuFormulas->setObjectName(QStringLiteral("mnuFormulas"));
    mnuEdit = item(mnuFormulas, "mnuEdit", QStringLiteral("&Add/Edit"));

    txtName = box("txtName", NAME_LENGTH, this);
    lblType = platform::namedLabel(QString(), "lblType", this);
    lblType->setFrameShape(QFrame::Box);
    cboOrientation = combo("cboOrientation", false, this);
    cboFont = combo("cboFont", false, this);
    lblFontSample = platform::namedLabel(QString(), "lblFontSample", this);
    cboFontSize = combo("cboFontSize", true, this);
    cboLPP = combo("cboLPP", true, this);
    txtColWidth = box("txtColWidth", 0, this);
    txtCaption = box("txtCaption", CAPTION_LENGTH, this);
    txtSubCaption = box("txtSubCaption", SUBCAPTION_LENGTH, this);
    // lblID holds the stored layout's id as text; it is empty for a new layout until its first
    // save.
    lblID = platform::namedLabel(QString(), "lblID", this);

    auto* props = new QGridLayout;
    props->addWidget(platform::namedLabel(QStringLiteral("Report Name:"), nullptr, this), 0, 0);
    props->addWidget(txtName, 0, 1, 1, 3);
    props->addWidget(platform::namedLabel(QStringLiteral("Type:"), nullptr, this), 1, 0);
    props->addWidget(lblType, 1, 1);
    props->addWidget(lblID, 1, 3);
    props->addWidget(platform::namedLabel(QStringLiteral("Orientation:"), nullptr, this), 2, 0);
    props->addWidget(cboOrientation, 2, 1);
    props->addWidget(platform::namedLabel(QStringLiteral("Font:"), nullptr, this), 3, 0);
    props->addWidget(cboFont, 3, 1);
    props->addWidget(lblFontSample, 3, 2, 1, 2);
    props->addWidget(platform::namedLabel(QStringLiteral("Size:"), nullptr, this), 4, 0);
    props->addWidget(cboFontSize, 4, 1);
    props->addWidget(platform::namedLabel(QStringLiteral("LPP:"), nullptr, this), 4, 2);
    props->addWidget(cboLPP, 4, 3);
    props->addWidget(platform::namedLabel(QStringLiteral("Column Width:"), nullptr, this), 5, 0);
    props->addWidget(txtColWidth, 5, 1);
    props->addWidget(platform::namedLabel(QStringLiteral("inches"), nullptr, this), 5, 2);
    props->addWidget(platform::namedLabel(QStringLiteral("Caption:"), nullptr, this), 6, 0);
    props->addWidget(txtCaption, 6, 1, 1, 3);
    props->addWidget(platform::namedLabel(QStringLiteral("Sub-caption:"), nullptr, this), 7, 0);
    props->addWidget(txtSubCaption, 7, 1, 1, 3);
    layout->addLayout(props);

    fraColumns = new QGroupBox(QStringLiteral("Columns"), this);
    fraColumns->setObjectName(QStringLiteral("fraColumns"));
    cboColumn = combo("cboColumn", false, fraColumns);
    cmdMoveColUp = platform::namedButton(QStringLiteral("\u2191"), "cmdMoveColUp", fraColumns);
    cmdMoveColDn = platform::namedButton(QStringLiteral("\u2193"), "cmdMoveColDn", fraColumns);
    cmdInsCol = platform::namedButton(QStringLiteral("Insert Column"), "cmdInsCol", fraColumns);
    cmdDelCol = platform::namedButton(QStringLiteral("Delete Column"), "cmdDelCol", fraColumns);
    cboStatistics = combo("cboStatistics", false, fraColumns);
    txtColCaption = box("txtColCaption", COLUMN_CAPTION_LENGTH, fraColumns);
    // Column captions may not contain a percent sign.
    txtColCaption->setValidator(
        new APPGLOB::CharFilterValidator([](QChar c) { return c != u'%'; }, true, txtColCaption));
    // One character, limited by the validator to the digits 0 to 3, so at most three decimal
    // places.
    txtDecPlaces = box("txtDecPlaces", 1, fraColumns);
    txtDecPlaces->setValidator(
        new APPGLOB::CharFilterValidator([](QChar c) { return c >= u'0' && c <= u'3'; }, true, txtDecPlaces));
    cmdApply = platform::namedButton(QStringLiteral("&Apply"), "cmdApply", fraColumns);

    auto* cols = new QGridLayout(fraColumns);
    cols->addWidget(platform::namedLabel(QStringLiteral("Column:"), nullptr, fraColumns), 0, 0);
    cols->addWidget(cboColumn, 0, 1);
    cols->addWidget(cmdMoveColUp, 0, 2);
    cols->addWidget(cmdMoveColDn, 0, 3);
    cols->addWidget(cmdInsCol, 1, 1);
    cols->addWidget(cmdDelCol, 1, 2, 1, 2);
    cols->addWidget(platform::namedLabel(QStringLiteral("Statistic:"), nullptr, fraColumns), 2, 0);
    cols->addWidget(cboStatistics, 2, 1, 1, 3);
    cols->addWidget(platform::namedLabel(QStringLiteral("Caption:"), nullptr, fraColumns), 3, 0);
    cols->addWidget(txtColCaption, 3, 1);
    cols->addWidget(platform::namedLabel(QStringLiteral("Dec Places:"), nullptr, fraColumns), 4, 0);
    cols->addWidget(txtDecPlaces, 4, 1);
    cols->addWidget(cmdApply, 4, 2, 1, 2);
    layout->addWidget(fraColumns);

    connect(mnuNew, &QAction::triggered, this, &frmReports::mnuNew_Click);
    connect(mnuOpen, &QAction::triggered, this, &frmReports::mnuOpen_Click);
    connect(mnuSave, &QAction::triggered, this, &frmReports::mnuSave_Click);
    connect(mnuImport, &QAction::triggered, this, &frmReports::mnuImport_Click);
    connect(mnuExit, &QAction::triggered, this, &frmReports::mnuExit_Click);
    connect(mnuEdit, &QAction::triggered, this, &frmReports::mnuEdit_Click);
    // Selecting a column shows its stored statistic, caption and decimals; choosing a statistic
    // only fills the fields with defaults until Apply commits them.
    connect(cboColumn, &QComboBox::currentIndexChanged, this, &frmReports::cboColumn_Click);
    connect(cboStatistics, &QComboBox::currentIndexChanged, this, &frmReports::cboStatistics_Click);
    connect(cmdApply, &QPushButton::clicked, this, &frmReports::cmdApply_Click);
    connect(cmdInsCol, &QPushButton::clicked, this, &frmReports::cmdInsCol_Click);
    connect(cmdDelCol, &QPushButton::clicked, this, &frmReports::cmdDelCol_Click);
    connect(cmdMoveColUp, &QPushButton::clicked, this, &frmReports::cmdMoveColUp_Click);
    connect(cmdMoveColDn, &QPushButton::clicked, this, &frmReports::cmdMoveColDn_Click);
    connect(cboOrientation, &QComboBox::currentIndexChanged, this, &frmReports::cboOrientation_Click);
    connect(cboFont, &QComboBox::currentIndexChanged, this, &frmReports::cboFont_Click);
    // textChanged also fires on setText, so loading or resetting the caption marks the layout
    // changed; the callers that load clear mbChanged afterwards.
    connect(txtCaption, &QLineEdit::textChanged, this, &frmReports::markChanged);
    // These three mark a change only when the user types, not when code sets their text.
    for (QLineEdit* typed : {txtName, txtSubCaption, txtColWidth}) {
        connect(typed, &QLineEdit::textEdited, this, &frmReports::markChanged);
    }
    // Editing a column's caption or decimals does not change the layout by itself; it only enables
    // Apply.
    for (QLineEdit* column : {txtColCaption, txtDecPlaces}) {
        connect(column, &QLineEdit::textEdited, this, [this] { cmdApply->setEnabled(true); });
    }
}

bool frmReports::changed() const
{
    return mbChanged;
}

void frmReports::markChanged()
{
    mbChanged = true;
}

// The board shows the wait pointer while this window loads; once it is up the pointer is normal.
void frmReports::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show restores the pointer, and only when the override on top is the wait
    // cursor, so any other override is left in place.
    if (!m_shown) {
        m_shown = true;
        if (QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor) {
            QGuiApplication::restoreOverrideCursor();
        }
    }
}

void frmReports::fmFillCombos()
{
    // Blocked so that filling and selecting orientation and font does not run their click
    // handlers; the font handler is called once by hand at the end.
    const QSignalBlocker quietOrientation(cboOrientation);
    const QSignalBlocker quietFont(cboFont);
    cboOrientation->addItems({QStringLiteral("Portrait"), QStringLiteral("Landscape")});
    cboOrientation->setCurrentIndex(0);
    for (int size = reports::MIN_FONT_SIZE; size <= reports::MAX_FONT_SIZE; ++size) {
        cboFontSize->addItem(QString::number(size));
    }
    // The size and lines boxes start blank; New sets the defaults and Open the stored values.
    cboFontSize->setCurrentIndex(-1);
    for (int lines = reports::MIN_LPP; lines <= reports::MAX_LPP; ++lines) {
        cboLPP->addItem(QString::number(lines));
    }
    cboLPP->setCurrentIndex(-1);
    // Qt prints with the fonts the system offers, so the printer's fonts are these, named by family
    // alone; the reports' own font stands among them even where it is not installed, and a new
    // layout starts with it.
    QStringList fonts;
    for (const QString& family : QFontDatabase::families()) {
        fonts << reports::storedFontFamily(family);
    }
    fonts << reports::DEFAULT_FONT_NAME;
    // The default name may already be among the system families; duplicates go before the
    // case-insensitive sort that fmOpenReport's font insertion relies on.
    fonts.removeDuplicates();
    fonts.sort(Qt::CaseInsensitive);
    cboFont->addItems(fonts);
    // If the default is not in the list, findText gives -1 and no font is selected.
    cboFont->setCurrentIndex(cboFont->findText(reports::DEFAULT_FONT_NAME, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // Draws the sample in the selected font; this also sets mbChanged, which the constructor
    // clears afterwards.
    cboFont_Click();
}

// Switches the layout's editing controls together; the menus and cmdApply are not in the list and
// keep their state.
void frmReports::setEditEnabled(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(txtName),
             static_cast<QWidget*>(cboOrientation),
             static_cast<QWidget*>(cboFont),
             static_cast<QWidget*>(cboLPP),
             static_cast<QWidget*>(cboFontSize),
             static_cast<QWidget*>(txtColWidth),
             static_cast<QWidget*>(txtCaption),
             static_cast<QWidget*>(txtSubCaption),
             static_cast<QWidget*>(cboColumn),
             static_cast<QWidget*>(cboStatistics),
             static_cast<QWidget*>(txtColCaption),
             static_cast<QWidget*>(txtDecPlaces),
             static_cast<QWidget*>(cmdInsCol),
             static_cast<QWidget*>(cmdDelCol),
             static_cast<QWidget*>(cmdMoveColUp),
             static_cast<QWidget*>(cmdMoveColDn)}) {
        w->setEnabled(on);
    }
}

void frmReports::fmEnableEdit()
{
    setEditEnabled(true);
}

void frmReports::fmDisableEdit()
{
    setEditEnabled(false);
}

void frmReports::followType()
{
    // Team layouts take longer column captions and no decimal places; this runs after
    // fmEnableEdit, which would otherwise turn txtDecPlaces back on.
    const bool team = lblType->text() == TEAM;
    txtColCaption->setMaxLength(team ? TEAM_COLUMN_CAPTION_LENGTH : COLUMN_CAPTION_LENGTH);
    txtDecPlaces->setEnabled(!team);
}

// ---- Column table and lists ----------------------------------------------------------------------

void frmReports::fmFillColumns(int count)
{
    // mvColumns is emptied to count blank slots, and the list gets one plain item per slot.
    mvColumns.reset(count);
    {
        const QSignalBlocker quiet(cboColumn);
        cboColumn->clear();
        for (int p = 1; p <= count; ++p) {
            cboColumn->addItem(columnWord(p));
        }
        cboColumn->setCurrentIndex(-1);
    }
    // The index goes to -1 under the blocker and then to 0 without it, so currentIndexChanged
    // fires and cboColumn_Click shows column 1 even when 0 was already selected.
    cboColumn->setCurrentIndex(0);
}

void frmReports::fmFillStatsCombo()
{
    // Blocked for the whole refill so that cboStatistics_Click does not overwrite the column
    // fields.
    const QSignalBlocker quiet(cboStatistics);
    cboStatistics->clear();
    mvStatDefaults.clear();
    // A database error is reported and leaves mvStatDefaults empty, so the list stays empty.
    try {
        mvStatDefaults = reports::offeredStatistics(m_db, lblType->text());
    } catch (const dao::Error& e) {
        platform::msgBox(QStringLiteral("Error loading available statistics into list box\r\n") + e.text(),
            platform::MsgButtons::Ok,
            platform::MsgIcon::None,
            QStringLiteral("Fill Stats"));
    }
    // The blank item, carrying id 0, is added only when there are statistics; choosing it and
    // pressing Apply empties a column.
    if (!mvStatDefaults.isEmpty()) {
        cboStatistics->addItem(QStringLiteral(" "), qint64(0));
        for (const reports::OfferedStatistic& s : mvStatDefaults) {
            cboStatistics->addItem(s.userCode, s.id);
        }
    }
    cboStatistics->setCurrentIndex(-1);
    // A column whose statistic is no longer offered (a deleted formula) is a column without one.
    for (int p = 1; p <= mvColumns.count() + 1; ++p) {
        reports::LayoutColumn c = mvColumns.at(p);
        if (c.statisticId && listIndexOf(*c.statisticId) < 0) {
            c.statisticId.reset();
            mvColumns.set(p, c);
        }
    }
    // Relabels each column with its statistic's text from the new list.
    fmRefreshColumnList();
}

int frmReports::listIndexOf(qint64 statisticId) const
{
    // Maps a statistic id to its cboStatistics index, one past its place in mvStatDefaults because
    // of the blank item: with ids 7 and 9 offered, id 9 gives 2. An id not offered gives -1.
    for (int i = 0; i < mvStatDefaults.size(); ++i) {
        if (mvStatDefaults.at(i).id == statisticId) {
            return i + 1;
        }
    }
    return -1;
}

QString frmReports::columnLabel(int position) const
{
    const reports::LayoutColumn& c = mvColumns.at(position);
    if (!c.statisticId) {
        return columnWord(position);
    }
    // A column with a statistic reads "Column2 (" plus the list text plus ")".
    return columnWord(position) + QStringLiteral(" (") + cboStatistics->itemText(listIndexOf(*c.statisticId)) + u')';
}

void frmReports::fmRefreshColumnList()
{
    // Stops at the shorter of the table and the list, so no item is written past the end of the
    // combo.
    for (int p = 1; p <= mvColumns.count() && p <= cboColumn->count(); ++p) {
        cboColumn->setItemText(p - 1, columnLabel(p));
    }
}

int frmReports::selectedColumn() const
{
    // Converts the list index to a 1-based position; no selection (-1) gives 0, which the column
    // handlers take as nothing to act on.
    return cboColumn->currentIndex() + 1;
}

void frmReports::selectStatistic(int listIndex)
{
    // Blocked so that showing a stored column does not replace its caption and decimals with the
    // statistic's defaults.
    const QSignalBlocker quiet(cboStatistics);
    cboStatistics->setCurrentIndex(listIndex);
}

void frmReports::showColumn(int position)
{
    if (position < 1) {
        return;
    }
    const reports::LayoutColumn& c = mvColumns.at(position);
    // A slot without a statistic shows blank fields.
    if (!c.statisticId) {
        selectStatistic(-1);
        txtColCaption->clear();
        txtDecPlaces->clear();
    } else {
        selectStatistic(listIndexOf(*c.statisticId));
        txtColCaption->setText(c.caption);
        txtDecPlaces->setText(c.decPlaces ? QString::number(*c.decPlaces) : QString());
    }
    // The fields now match the stored column, so there is nothing to apply.
    cmdApply->setEnabled(false);
}

void frmReports::cboColumn_Click()
{
    showColumn(selectedColumn());
}

void frmReports::cboStatistics_Click()
{
    const int index = cboStatistics->currentIndex();
    // No selection leaves the fields as they are.
    if (index < 0) {
        return;
    }
    // The blank item clears the fields; any other item loads that statistic's default caption and
    // decimal places, which Apply must still commit.
    if (index == 0) {
        txtColCaption->clear();
        txtDecPlaces->clear();
    } else {
        const reports::OfferedStatistic& s = mvStatDefaults.at(index - 1);
        txtColCaption->setText(s.defaultCaption);
        txtDecPlaces->setText(s.defDecPositions ? QString::number(*s.defDecPositions) : QString());
    }
    cmdApply->setEnabled(true);
}

// ---- Column operations ----------------------------------------------------------------------------

void frmReports::cmdApply_Click()
{
    const int p = selectedColumn();
    if (p < 1) {
        return;
    }
    const int index = cboStatistics->currentIndex();
    // The blank item empties the slot entirely and gives its list item the plain label.
    if (index == 0) {
        mvColumns.set(p, reports::LayoutColumn {});
        cboColumn->setItemText(p - 1, columnWord(p));
        txtColCaption->clear();
        txtDecPlaces->clear();
    } else {
        // With no statistic selected (index -1) the slot keeps a caption and decimals but no
        // statisticId.
        reports::LayoutColumn c;
        if (index > 0) {
            c.statisticId = mvStatDefaults.at(index - 1).id;
        }
        c.caption = txtColCaption->text();
        // The decimals text goes through platform::val and is truncated to int.
        c.decPlaces = int(platform::val(txtDecPlaces->text()));
        mvColumns.set(p, c);
        cboColumn->setItemText(p - 1,
            columnWord(p) + QStringLiteral("  (") + (index > 0 ? cboStatistics->itemText(index) : QString()) + u')');
    }
    cmdApply->setEnabled(false);
    mbChanged = true;
    // Focus returns to the column list, ready for the next column.
    cboColumn->setFocus();
}

void frmReports::cmdInsCol_Click()
{
    const int p = selectedColumn();
    if (p < 1) {
        return;
    }
    mbChanged = true;
    mvColumns.insertAt(p);
    // The fields are blanked directly instead of read back through showColumn, and the list is
    // relabelled from the table after the insert.
    selectStatistic(-1);
    txtColCaption->clear();
    txtDecPlaces->clear();
    cmdApply->setEnabled(false);
    fmRefreshColumnList();
}

void frmReports::cmdDelCol_Click()
{
    const int p = selectedColumn();
    if (p < 1) {
        return;
    }
    mbChanged = true;
    mvColumns.removeAt(p);
    // Shows whatever mvColumns now holds at p, then relabels the list to match the table.
    showColumn(p);
    fmRefreshColumnList();
}

void frmReports::cmdMoveColUp_Click()
{
    const int p = selectedColumn();
    if (p < 1) {
        return;
    }
    // The first column cannot move up; a message says so and nothing changes.
    if (p == 1) {
        platform::msgBox(QStringLiteral("Already at top!"));
        return;
    }
    mbChanged = true;
    mvColumns.swap(p, p - 1);
    fmRefreshColumnList();
    // Selects the moved column at its new place: for p = 3 the swap is with 2 and index 1
    // (Column2) is selected, which fires cboColumn_Click to show it.
    cboColumn->setCurrentIndex(p - 2);
    cmdApply->setEnabled(false);
}

void frmReports::cmdMoveColDn_Click()
{
    const int p = selectedColumn();
    if (p < 1) {
        return;
    }
    // The last column cannot move down; a message says so and nothing changes.
    if (p == mvColumns.count()) {
        platform::msgBox(QStringLiteral("Already at Bottom!"));
        return;
    }
    mbChanged = true;
    mvColumns.swap(p, p + 1);
    fmRefreshColumnList();
    // Index p is position p + 1, where the moved column now is.
    cboColumn->setCurrentIndex(p);
    cmdApply->setEnabled(false);
}

void frmReports::cboOrientation_Click()
{
    // Runs on every orientation change, including those made by fmReset and fmOpenReport, so it
    // always marks the layout changed.
    mbChanged = true;
    const int orientation = cboOrientation->currentIndex() == 1 ? reports::LANDSCAPE : reports::PORTRAIT;
    // A lines-per-page box still showing the other orientation's usual value follows the page.
    const QString portraitLines = QString::number(reports::DEFAULT_LPP_PORTRAIT);
    const QString landscapeLines = QString::number(reports::DEFAULT_LPP_LANDSCAPE);
    // Only the stock value is swapped: a box showing the portrait default becomes the landscape
    // default when switching to Landscape, while a value the user chose is kept.
    if (orientation == reports::LANDSCAPE && cboLPP->currentText() == portraitLines) {
        cboLPP->setCurrentText(landscapeLines);
    } else if (orientation == reports::PORTRAIT && cboLPP->currentText() == landscapeLines) {
        cboLPP->setCurrentText(portraitLines);
    }
    // Team layouts keep their column count whatever the page.
    if (lblType->text() == TEAM) {
        return;
    }
    const int count = reports::layoutColumnCount(lblType->text(), orientation);
    if (count == mvColumns.count()) {
        return;
    }
    const int selected = cboColumn->currentIndex();
    // The table and list are trimmed or extended to count; the list changes under a blocker so
    // removing items does not show columns mid-change.
    mvColumns.setCount(count);
    {
        const QSignalBlocker quiet(cboColumn);
        while (cboColumn->count() > count) {
            cboColumn->removeItem(cboColumn->count() - 1);
        }
        while (cboColumn->count() < count) {
            cboColumn->addItem(columnWord(cboColumn->count() + 1));
        }
        fmRefreshColumnList();
    }
    // If the selected column was cut off, selecting the first one fires cboColumn_Click and shows
    // it; otherwise the selection stays.
    if (selected >= count) {
        cboColumn->setCurrentIndex(0);
    }
}

void frmReports::cboFont_Click()
{
    lblFontSample->setText(FONT_SAMPLE);
    // Only the family changes; the label keeps its other font settings.
    QFont sample = lblFontSample->font();
    sample.setFamily(cboFont->currentText());
    lblFontSample->setFont(sample);
    mbChanged = true;
}

// ---- Layouts --------------------------------------------------------------------------------------

void frmReports::fmReset()
{
    // Clears the layout fields for a new layout; setting the orientation here runs
    // cboOrientation_Click. The font stays as it was.
    txtName->clear();
    cboOrientation->setCurrentIndex(0);
    txtColWidth->setText(QStringLiteral(".25"));
    txtCaption->clear();
    txtSubCaption->clear();
    selectStatistic(-1);
    txtColCaption->clear();
    txtDecPlaces->clear();
    cmdApply->setEnabled(false);
}

void frmReports::fmOpenReport()
{
    std::optional<reports::LayoutRead> read;
    try {
        // lblID must already hold the id; mnuOpen sets it and mnuEdit keeps it before calling.
        read = reports::readLayout(m_db, lblID->text().toInt());
    } catch (const dao::Error& e) {
        platform::msgBox(QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral(" Opening Report\r\n")
                + e.description(),
            platform::MsgButtons::Ok,
            platform::MsgIcon::Exclamation,
            QStringLiteral("Error Opening Report"));
        return;
    }
    if (!read) {
        platform::msgBox(QStringLiteral("Unable to find requested report"),
            platform::MsgButtons::Ok,
            platform::MsgIcon::Exclamation,
            QStringLiteral("Open Report"));
        return;
    }
    const reports::ReportLayout& layout = read->layout;
    txtName->setText(layout.name);
    // A stored font this system lacks stays the layout's font: the reports print with the nearest
    // one, and the next save keeps the name.
    int font = cboFont->findText(layout.fontName, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (font < 0 && !layout.fontName.isEmpty()) {
        font = 0;
        while (font < cboFont->count()
            && QString::compare(cboFont->itemText(font), layout.fontName, Qt::CaseInsensitive) < 0) {
            ++font;
        }
        cboFont->insertItem(font, layout.fontName);
    }
    // An empty stored font name leaves the current font selected.
    if (font >= 0) {
        cboFont->setCurrentIndex(font);
    }
    txtColWidth->setText(QString::number(layout.columnWidth));
    // The type is set before the orientation, because cboOrientation_Click reads it to size the
    // column table.
    lblType->setText(layout.type);
    txtCaption->setText(layout.header1);
    txtSubCaption->setText(layout.header2);
    cboOrientation->setCurrentIndex(layout.orientation == reports::LANDSCAPE ? 1 : 0);
    cboFontSize->setCurrentText(QString::number(layout.fontSize));
    cboLPP->setCurrentText(QString::number(layout.lpp));

    // The blocker lasts to the end of the function, so fmFillColumns does not run cboColumn_Click
    // on the blank table; column 1 is shown explicitly below.
    const QSignalBlocker quiet(cboColumn);
    fmFillColumns(layout.columns.count());
    // The stored columns replace the blank slots; the list length came from their count.
    mvColumns = layout.columns;
    // Must follow the type and the columns: it loads the type's statistics, blanks columns whose
    // statistic is no longer offered and relabels the list.
    fmFillStatsCombo();
    cboColumn->setCurrentIndex(0);
    showColumn(1);
    // Positions readLayout could not place are reported after the rest has loaded; they are not in
    // the table.
    if (!read->misplacedColumns.isEmpty()) {
        QStringList positions;
        for (int p : read->misplacedColumns) {
            positions << QString::number(p);
        }
        platform::msgBox(QStringLiteral("Some stored columns lie outside this report's columns and were left out "
                                        "(positions ")
                + positions.join(QStringLiteral(", ")) + QStringLiteral(")."),
            platform::MsgButtons::Ok,
            platform::MsgIcon::Exclamation,
            QStringLiteral("Error Opening Report"));
    }
}

bool frmReports::fmIsValidRep()
{
    // The checks run in order and stop at the first failure, each focusing the field to fix.
    if (txtName->text().trimmed().isEmpty()) {
        refuse(QStringLiteral("Report Name Required"), txtName);
        return false;
    }
    const double width = platform::val(txtColWidth->text());
    if (width <= 0) {
        refuse(QStringLiteral("Column width must be greater than 0"), txtColWidth);
        return false;
    }
    const auto size = boundedWhole(cboFontSize->currentText(), reports::MIN_FONT_SIZE, reports::MAX_FONT_SIZE);
    if (!size) {
        refuse(QStringLiteral("The font size must be a number from %1 to %2")
                   .arg(reports::MIN_FONT_SIZE)
                   .arg(reports::MAX_FONT_SIZE),
            cboFontSize);
        return false;
    }
    const auto lines = boundedWhole(cboLPP->currentText(), reports::MIN_LPP, reports::MAX_LPP);
    if (!lines) {
        refuse(QStringLiteral("The lines per page must be a number from %1 to %2")
                   .arg(reports::MIN_LPP)
                   .arg(reports::MAX_LPP),
            cboLPP);
        return false;
    }
    const int orientation = cboOrientation->currentIndex() == 1 ? reports::LANDSCAPE : reports::PORTRAIT;
    const int most = reports::mostLinesThatFit(*size, orientation);
    if (*lines > most) {
        const QString page
            = orientation == reports::LANDSCAPE ? QStringLiteral("landscape") : QStringLiteral("portrait");
        // When even MIN_LPP lines do not fit at this size, no lines value can help, so the message
        // and the focus go to the font size instead.
        refuse(most >= reports::MIN_LPP
                ? QStringLiteral("At size %1 no more than %2 lines fit on a %3 page").arg(*size).arg(most).arg(page)
                : QStringLiteral("At size %1 fewer than %2 lines fit on a %3 page: choose a smaller size")
                      .arg(*size)
                      .arg(reports::MIN_LPP)
                      .arg(page),
            most >= reports::MIN_LPP ? cboLPP : cboFontSize);
        return false;
    }
    // Every column must stand within the printable width of the page, beside names that keep their
    // first characters at the layout's size, and hold its figures a blank apart at a readable size.
    int lastColumn = 0;
    for (int p = 1; p <= mvColumns.count(); ++p) {
        if (mvColumns.at(p).statisticId) {
            lastColumn = p;
        }
    }
    const QString page = orientation == reports::LANDSCAPE ? QStringLiteral("landscape") : QStringLiteral("portrait");
    const QString inches = QString::number(width, 'g', 7);
    const reports::LayoutRoom room = reports::layoutRoom(
        lblType->text(), *size, width, lastColumn, APPGLOB::gmDefaultPrintableWidth(orientation == reports::LANDSCAPE));
    switch (room.fault) {
    case reports::LayoutRoom::Fault::None:
        break;
    case reports::LayoutRoom::Fault::Width:
        // The least width is rounded up to thousandths so the figure shown is not below the real
        // limit: 0.1234 shows as 0.124.
        refuse(QStringLiteral("Columns narrower than %1 inches cannot hold their figures a blank apart")
                   .arg(std::ceil(reports::leastColumnWidth() * 1000) / 1000),
            txtColWidth);
        return false;
    case reports::LayoutRoom::Fault::Size:
        refuse(QStringLiteral("At size %1 no more than %2 columns of %3 inches fit beside the players' names on a %4 "
                              "page: choose a smaller size")
                   .arg(*size)
                   .arg(room.mostColumns)
                   .arg(inches, page),
            cboFontSize);
        return false;
    case reports::LayoutRoom::Fault::Columns:
        // sizeMatters picks the message that also names the font size.
        refuse(room.sizeMatters
                ? QStringLiteral("At size %1 and a column width of %2 inches no more than %3 columns fit on a %4 page")
                      .arg(*size)
                      .arg(inches)
                      .arg(room.mostColumns)
                      .arg(page)
                : QStringLiteral("At a column width of %1 inches no more than %2 columns fit on a %3 page")
                      .arg(inches)
                      .arg(room.mostColumns)
                      .arg(page),
            txtColWidth);
        return false;
    }
    // Below the recommended width the save still goes ahead; this is only a notice.
    if (width < RECOMMENDED_WIDTH) {
        QApplication::beep();
        platform::msgBox(QStringLiteral("It is recommended that the column width\r\nbe at least .25 inches"),
            platform::MsgButtons::Ok,
            platform::MsgIcon::Information,
            EDIT_TITLE);
    }
    return true;
}

bool frmReports::fmSaveReport()
{
    reports::ReportLayout layout;
    // An empty lblID converts to 0 for a layout never saved.
    layout.id = lblID->text().toInt();
    layout.name = txtName->text();
    layout.type = lblType->text();
    layout.fontName = cboFont->currentText();
    // The fallbacks apply only if the box holds no valid number; mnuSave_Click validates before
    // saving.
    layout.fontSize = boundedWhole(cboFontSize->currentText(), reports::MIN_FONT_SIZE, reports::MAX_FONT_SIZE)
                          .value_or(reports::DEFAULT_FONT_SIZE);
    layout.columnWidth = platform::val(txtColWidth->text());
    layout.orientation = cboOrientation->currentIndex() == 1 ? reports::LANDSCAPE : reports::PORTRAIT;
    layout.lpp = boundedWhole(cboLPP->currentText(), reports::MIN_LPP, reports::MAX_LPP)
                     .value_or(reports::DEFAULT_LPP_PORTRAIT);
    layout.header1 = txtCaption->text();
    layout.header2 = txtSubCaption->text();
    layout.columns = mvColumns;
    try {
        const qint32 id = reports::writeLayout(m_db, layout);
        // The returned id is kept so later saves and reopening refer to the same stored layout.
        lblID->setText(QString::number(id));
    } catch (const dao::Error& e) {
        platform::msgBox(QStringLiteral("Error saving report to disk\n\r") + QString::number(e.number())
                + QStringLiteral(": ") + e.description(),
            platform::MsgButtons::Ok,
            platform::MsgIcon::Exclamation,
            SAVE_TITLE);
        // On failure mbChanged stays set, so the changes are still offered for saving.
        return false;
    }
    mbChanged = false;
    return true;
}

// ---- Menus ----------------------------------------------------------------------------------------

void frmReports::offerSave()
{
    // Asks only when there are unsaved changes; Yes saves through the same validation as the Save
    // menu.
    if (mbChanged
        && platform::msgBox(SAVE_QUESTION, platform::MsgButtons::YesNo, platform::MsgIcon::Question, SAVE_TITLE)
            == platform::MsgAnswer::Yes) {
        mnuSave_Click();
    }
}

void frmReports::mnuNew_Click()
{
    offerSave();
    QString type;
    {
        // The chooser is scoped so it is destroyed before the layout is rebuilt; an empty type
        // means none was chosen.
        frmNewRpt chooser(m_db, frmNewRpt::Mode::NewType, pos(), this);
        chooser.exec();
        type = chooser.chosenType();
    }
    if (type.isEmpty()) {
        return;
    }
    lblType->setText(type);
    lblID->clear();
    fmReset();
    // The slot count follows the type in portrait, matching the orientation fmReset set; the
    // statistics fill then labels those slots.
    fmFillColumns(reports::layoutColumnCount(type, reports::PORTRAIT));
    fmFillStatsCombo();
    fmEnableEdit();
    followType();
    // Size and lines get their defaults after fmReset, which leaves them alone.
    cboFontSize->setCurrentText(QString::number(reports::DEFAULT_FONT_SIZE));
    cboLPP->setCurrentText(QString::number(reports::DEFAULT_LPP_PORTRAIT));
    // Cleared last, since the resets and fills above set it through their handlers.
    mbChanged = false;
    txtName->setFocus();
}

void frmReports::mnuOpen_Click()
{
    offerSave();
    qint32 id = 0;
    {
        frmNewRpt chooser(m_db, frmNewRpt::Mode::Open, pos(), this);
        chooser.exec();
        id = chooser.chosenReportId();
    }
    // 0 means the chooser closed without a report.
    if (id == 0) {
        return;
    }
    // The wait pointer stays for the whole load, until busy goes out of scope.
    const APPGLOB::BusyPointer busy;
    lblID->setText(QString::number(id));
    fmOpenReport();
    fmEnableEdit();
    followType();
    mbChanged = false;
}

bool frmReports::mnuSave_Click()
{
    // A disabled name box means no layout is loaded, so there is nothing to save.
    if (!txtName->isEnabled()) {
        return false;
    }
    // The save runs only when validation passes; the result tells queryUnload whether the window
    // may close.
    return fmIsValidRep() && fmSaveReport();
}

// Adds the layouts of "Report.New"; the layout on screen is not touched.
void frmReports::mnuImport_Click()
{
    reports::ui::importReportDefinitions(this, m_db);
}

void frmReports::mnuEdit_Click()
{
    // Formulas edited in the picker can change which statistics are offered, so the layout is
    // reread and the statistics list rebuilt afterwards.
    offerSave();
    {
        frmSelForm picker(pos(), this);
        picker.exec();
    }
    // Lets pending events run before the wait pointer is set.
    QApplication::processEvents();
    const APPGLOB::BusyPointer busy;
    // A saved layout is reread, dropping edits the user declined to save; a new unsaved one keeps
    // its columns, less statistics no longer offered.
    if (!lblID->text().isEmpty()) {
        fmOpenReport();
    }
    fmFillStatsCombo();
    showColumn(selectedColumn());
    mbChanged = false;
}

void frmReports::mnuExit_Click()
{
    // No drops the changes and Yes saves them. close() goes through reject, whose queryUnload lets
    // the window go once mbChanged is clear and asks again after a refused or failed save.
    if (mbChanged
        && platform::msgBox(SAVE_QUESTION, platform::MsgButtons::YesNo, platform::MsgIcon::Question, SAVE_TITLE)
            == platform::MsgAnswer::No) {
        mbChanged = false;
    } else if (mbChanged) {
        mnuSave_Click();
    }
    close();
}

// Whether the window may close: unsaved changes are saved, dropped or kept as the user answers, and
// a save that was refused or failed keeps the window open with the changes.
bool frmReports::queryUnload()
{
    if (!mbChanged) {
        return true;
    }
    switch (
        platform::msgBox(SAVE_QUESTION, platform::MsgButtons::YesNoCancel, platform::MsgIcon::Question, SAVE_TITLE)) {
    case platform::MsgAnswer::Yes:
        return mnuSave_Click();
    case platform::MsgAnswer::No:
        mbChanged = false;
        return true;
    // Cancel, or any other answer, keeps the window open with its changes.
    default:
        return false;
    }
}

void frmReports::reject()
{
    // Escape and closing the window both come here, so both pass the unsaved-changes check.
    if (queryUnload()) {
        QDialog::reject();
    }
}
