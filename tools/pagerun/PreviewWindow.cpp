#include "pagerun/PreviewWindow.h"

#include <algorithm>

#include <QAction>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QToolBar>

#include "pagerun/PageRenderer.h"
#include "platform/MsgBox.h"
#include "platform/ui/Dialogs.h"

namespace pagerun {

namespace {

// The size the preview asks for: a portrait page's width and most of its height at a screen's 96 dpi.
constexpr int PREFERRED_WIDTH = 900;
constexpr int PREFERRED_HEIGHT = 1000;
// The share of the screen's available area the window itself takes at most: the rest is left for the
// frame and title bar the window manager adds, which are not known before the window is shown.
constexpr double SCREEN_SHARE = 0.9;

} // namespace

// Paints one page on white paper, scaled to the screen's resolution.
class PageView : public QWidget
{
public:
    explicit PageView(QWidget* parent)
        : QWidget(parent)
    {
    }

    void setPage(const Document* doc, int index)
    {
        m_doc = doc;
        m_index = index;
        const double dpi = logicalDpiX();
        setFixedSize(int(doc->paperWidth * dpi), int(doc->paperHeight * dpi));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (m_doc && m_index >= 0 && m_index < int(m_doc->pages.size())) {
            paintPage(painter, m_doc->pages[std::size_t(m_index)], logicalDpiX());
        }
    }

private:
    const Document* m_doc = nullptr;
    int m_index = 0;
};

PreviewWindow::PreviewWindow(Document doc, const QString& title, QWidget* parent)
    : QMainWindow(parent)
    , m_doc(std::move(doc))
    , m_title(title)
{
    setWindowTitle(title + QStringLiteral(" - pagerun"));
    auto* bar = addToolBar(QStringLiteral("Report"));
    bar->setObjectName(QStringLiteral("tbReport"));
    bar->setMovable(false);
    actPrint = bar->addAction(QStringLiteral("&Print..."), this, &PreviewWindow::print);
    actPrint->setObjectName(QStringLiteral("actPrint"));
    actPrint->setShortcut(QKeySequence::Print);
    actSavePdf = bar->addAction(QStringLiteral("Save as P&DF..."), this, &PreviewWindow::savePdf);
    actSavePdf->setObjectName(QStringLiteral("actSavePdf"));
    actSavePdf->setShortcut(QKeySequence::Save);
    actSavePdf->setToolTip(
        QStringLiteral("Save as PDF (%1)").arg(actSavePdf->shortcut().toString(QKeySequence::NativeText)));
    bar->addSeparator();
    actPrevious = bar->addAction(QStringLiteral("P&revious"), this, [this] { showPage(m_page - 1); });
    actPrevious->setObjectName(QStringLiteral("actPrevious"));
    actPrevious->setShortcut(QKeySequence::MoveToPreviousPage);
    actNext = bar->addAction(QStringLiteral("&Next"), this, [this] { showPage(m_page + 1); });
    actNext->setObjectName(QStringLiteral("actNext"));
    actNext->setShortcut(QKeySequence::MoveToNextPage);
    actClose = new QAction(QStringLiteral("Close"), this);
    actClose->setObjectName(QStringLiteral("actClose"));
    actClose->setShortcut(Qt::Key_Escape);
    connect(actClose, &QAction::triggered, this, &QWidget::close);
    addAction(actClose);
    lblPage = new QLabel(bar);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    bar->addWidget(lblPage);
    if (m_doc.truncated) {
        auto* limit = new QLabel(
            QStringLiteral("  The report has more than %1 pages; only the first %1 are shown.").arg(MAX_PAGES), bar);
        limit->setObjectName(QStringLiteral("lblLimit"));
        bar->addWidget(limit);
    }

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrPage"));
    scroll->setAlignment(Qt::AlignHCenter);
    scroll->setBackgroundRole(QPalette::Dark);
    m_view = new PageView(scroll);
    m_view->setObjectName(QStringLiteral("picPage"));
    scroll->setWidget(m_view);
    setCentralWidget(scroll);
    resize(PREFERRED_WIDTH, PREFERRED_HEIGHT);
    showPage(0);
}

void PreviewWindow::showEvent(QShowEvent* event)
{
    if (!m_placed && !event->spontaneous()) {
        m_placed = true;
        fitToScreen();
    }
    QMainWindow::showEvent(event);
}

void PreviewWindow::fitToScreen()
{
    const QScreen* s = screen();
    if (!s) {
        return;
    }
    const QRect area = s->availableGeometry();
    const QSize size(std::min(PREFERRED_WIDTH, int(area.width() * SCREEN_SHARE)),
        std::min(PREFERRED_HEIGHT, int(area.height() * SCREEN_SHARE)));
    resize(size);
    move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

void PreviewWindow::showPage(int index)
{
    m_page = std::clamp(index, 0, pageCount() - 1);
    m_view->setPage(&m_doc, m_page);
    lblPage->setText(QStringLiteral("  Page %1 of %2").arg(m_page + 1).arg(pageCount()));
    actPrevious->setEnabled(m_page > 0);
    actNext->setEnabled(m_page < pageCount() - 1);
}

bool PreviewWindow::printTo(QPrinter& printer)
{
    printer.setFullPage(true);
    printer.setDocName(m_title);
    QString error;
    if (!renderPages(m_doc, printer, &error)) {
        platform::msgBox(QStringLiteral("The report was not printed.\n") + error,
            platform::MsgButtons::Ok,
            platform::MsgIcon::Exclamation,
            QStringLiteral("pagerun"));
        return false;
    }
    return true;
}

void PreviewWindow::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(m_doc.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Print Report"));
    if (dialog.exec() == QDialog::Accepted) {
        printTo(printer);
    }
}

void PreviewWindow::savePdf()
{
    platform::FileDialogRequest request;
    request.mode = platform::FileDialogMode::Save;
    request.title = QStringLiteral("Save as PDF");
    request.filter = QStringLiteral("PDF files|*.pdf");
    request.defaultName = QFileInfo(m_title).completeBaseName() + QStringLiteral(".pdf");
    request.defaultSuffix = QStringLiteral("pdf");
    const QString path = platform::fileDialog(request);
    if (path.isEmpty()) {
        return;
    }
    QString error;
    if (!renderPdf(m_doc, path, &error)) {
        platform::msgBox(QStringLiteral("The PDF was not saved.\n") + error,
            platform::MsgButtons::Ok,
            platform::MsgIcon::Exclamation,
            QStringLiteral("pagerun"));
    }
}

} // namespace pagerun
