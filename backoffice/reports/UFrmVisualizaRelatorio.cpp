/*
 * Shows a laid-out report page by page in a window with zoom, text search, printing and export.
 * The document is laid out in slices: the constructor prepares the first pages, then a timer
 * continues from the event loop until the document is complete, and an action that needs more
 * pages asks for them itself. Page changes go through showPage, which lays out, bounds the page
 * number, draws and refreshes the tool bar. The shared state is the current page (counted from 0),
 * the zoom factor and the fit mode, where 0 is a fixed zoom, 1 the page's width and 2 the whole
 * page.
 */
#include "UFrmVisualizaRelatorio.h"

#include "Guarded.h"
#include "MessageBoxes.h"
#include "ProcessLauncher.h"
#include "ReportDocument.h"
#include "ReportOutput.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kordane {

namespace {

// Must stay in ascending order: the zoom buttons search it for the neighbouring step, and a
// position here is also the position in ComboZoom.
const double kZooms[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0};

} // namespace

// Takes over the document pointer; inside the body only document_ may be used, since the parameter
// has been moved from. The widgets come first, then the connections, and the first page is drawn
// last, when all it touches exists.
TFrmVisualizaRelatorio::TFrmVisualizaRelatorio(std::shared_ptr<ReportDocument> document, ReportExports exports,
                                               QWidget* parent)
    : QDialog(parent), document_(std::move(document)), exports_(exports)
{
    setObjectName(QStringLiteral("FrmVisualizaRelatorio"));
    setWindowTitle(QStringLiteral("Visualização do relatório - ") + document_->reportTemplate().name());
    setModal(true);
    setSizeGripEnabled(true);

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("BarraDoRelatorio"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Makes a tool button and records the action that the bar gives it. SP_CustomBase serves as
    // the mark for "no standard icon", and an empty tip repeats the button's text.
    auto button = [&](const QString& name, const QString& text, QStyle::StandardPixmap icon, const QString& tip) {
        auto* b = new QToolButton(bar);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(tip.isEmpty() ? text : tip);
        if (icon != QStyle::SP_CustomBase)
            b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        actions_[b] = bar->addWidget(b);
        return b;
    };
    BtnImprimir = button(QStringLiteral("BtnImprimir"), QStringLiteral("Imprimir"), QStyle::SP_CustomBase,
                         QStringLiteral("Imprimir (Ctrl+P)"));
    BtnImprimir->setIcon(QIcon::fromTheme(QStringLiteral("document-print"), style()->standardIcon(QStyle::SP_FileIcon)));
    BtnExportarPdf = button(QStringLiteral("BtnExportarPdf"), QStringLiteral("PDF"), QStyle::SP_DialogSaveButton,
                            QStringLiteral("Exportar para PDF"));
    BtnExportarCsv = button(QStringLiteral("BtnExportarCsv"), QStringLiteral("CSV"), QStyle::SP_DialogSaveButton,
                            QStringLiteral("Exportar para CSV"));
    // A widget of a tool bar is shown and hidden through its action.
    actions_[BtnExportarPdf]->setVisible(exports_.testFlag(ReportExport::Pdf));
    actions_[BtnExportarCsv]->setVisible(exports_.testFlag(ReportExport::Csv));
    bar->addSeparator();
    BtnPrimeira = button(QStringLiteral("BtnPrimeira"), QString(), QStyle::SP_MediaSkipBackward,
                         QStringLiteral("Primeira página (Home)"));
    BtnAnterior = button(QStringLiteral("BtnAnterior"), QString(), QStyle::SP_MediaSeekBackward,
                         QStringLiteral("Página anterior (Page Up)"));
    EdtPagina = new QSpinBox(bar);
    EdtPagina->setObjectName(QStringLiteral("EdtPagina"));
    // A provisional range; updateNavigation widens it as pages are laid out.
    EdtPagina->setRange(1, 1);
    EdtPagina->setToolTip(QStringLiteral("Página"));
    bar->addWidget(EdtPagina);
    LblPaginas = new QLabel(bar);
    LblPaginas->setObjectName(QStringLiteral("LblPaginas"));
    LblPaginas->setContentsMargins(4, 0, 4, 0);
    bar->addWidget(LblPaginas);
    BtnProxima = button(QStringLiteral("BtnProxima"), QString(), QStyle::SP_MediaSeekForward,
                        QStringLiteral("Próxima página (Page Down)"));
    BtnUltima = button(QStringLiteral("BtnUltima"), QString(), QStyle::SP_MediaSkipForward,
                       QStringLiteral("Última página (End)"));
    bar->addSeparator();
    BtnZoomMenos = button(QStringLiteral("BtnZoomMenos"), QStringLiteral("-"), QStyle::SP_CustomBase,
                          QStringLiteral("Diminuir o zoom"));
    ComboZoom = new QComboBox(bar);
    ComboZoom->setObjectName(QStringLiteral("ComboZoom"));
    for (double z : kZooms)
        ComboZoom->addItem(QStringLiteral("%1%").arg(qRound(z * 100)));
    ComboZoom->addItem(QStringLiteral("Largura da página"));
    ComboZoom->addItem(QStringLiteral("Página inteira"));
    // Position 2 is 100 %. This only selects the text and leaves zoom_ alone, so the two have to
    // start out equal.
    ComboZoom->setCurrentIndex(2);
    bar->addWidget(ComboZoom);
    BtnZoomMais = button(QStringLiteral("BtnZoomMais"), QStringLiteral("+"), QStyle::SP_CustomBase,
                         QStringLiteral("Aumentar o zoom"));
    bar->addSeparator();
    EdtLocalizar = new QLineEdit(bar);
    EdtLocalizar->setObjectName(QStringLiteral("EdtLocalizar"));
    EdtLocalizar->setPlaceholderText(QStringLiteral("Localizar"));
    EdtLocalizar->setMaximumWidth(160);
    bar->addWidget(EdtLocalizar);
    BtnLocalizar = button(QStringLiteral("BtnLocalizar"), QString(), QStyle::SP_FileDialogContentsView,
                          QStringLiteral("Localizar o texto nas páginas seguintes"));
    bar->addSeparator();
    BtnFechar = button(QStringLiteral("BtnFechar"), QStringLiteral("Fechar"), QStyle::SP_DialogCloseButton,
                       QStringLiteral("Fechar (Esc)"));

    Area = new QScrollArea(this);
    Area->setObjectName(QStringLiteral("Area"));
    Area->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Area->setBackgroundRole(QPalette::Dark);
    Pagina = new QLabel;
    Pagina->setObjectName(QStringLiteral("Pagina"));
    Pagina->setAlignment(Qt::AlignCenter);
    Area->setWidget(Pagina);
    // The label keeps its own size instead of being stretched to the area, which is why render()
    // resizes it to each drawn page and scroll bars appear when it is larger than the view.
    Area->setWidgetResizable(false);

    // Shares the window's space with Area; updateNavigation shows one of the two at a time.
    LblVazio = new QLabel(ReportMessages::Empty, this);
    LblVazio->setObjectName(QStringLiteral("LblVazio"));
    LblVazio->setAlignment(Qt::AlignCenter);
    QFont big = LblVazio->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    LblVazio->setFont(big);
    LblVazio->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(Area, 1);
    layout->addWidget(LblVazio, 1);

    connect(BtnImprimir, &QToolButton::clicked, this, [this] { guarded([this] { BtnImprimirClick(); }); });
    connect(BtnExportarPdf, &QToolButton::clicked, this, [this] { guarded([this] { BtnExportarPdfClick(); }); });
    connect(BtnExportarCsv, &QToolButton::clicked, this, [this] { guarded([this] { BtnExportarCsvClick(); }); });
    connect(BtnPrimeira, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(BtnAnterior, &QToolButton::clicked, this, [this] { showPage(page_ - 1); });
    connect(BtnProxima, &QToolButton::clicked, this, [this] { showPage(page_ + 1); });
    // The last page is known only after the whole layout. With no pages the call asks for page -1,
    // which showPage brings back to 0.
    connect(BtnUltima, &QToolButton::clicked, this, [this] {
        guarded([this] { document_->layoutAll(); });
        showPage(document_->pageCount() - 1);
    });
    // The user counts pages from 1, page_ from 0.
    connect(EdtPagina, &QSpinBox::editingFinished, this, [this] { showPage(EdtPagina->value() - 1); });
    // activated is emitted for the user's choice only, so the setCurrentIndex calls in setZoom do
    // not come back here.
    connect(ComboZoom, &QComboBox::activated, this, [this](int index) { zoomChosen(index); });
    connect(BtnZoomMenos, &QToolButton::clicked, this, [this] {
        // The last step clearly below the current zoom wins: at 1.0 both 0.5 and 0.75 qualify and
        // 0.75 remains. The 0.01 keeps the current step itself from qualifying through rounding.
        // From a fitted 1.3 the result is 1.25.
        double z = kZooms[0];
        for (double k : kZooms)
            if (k < zoom_ - 0.01)
                z = k;
        // The fit mode is left before setZoom, which selects the matching combo entry only when
        // fit_ is 0; otherwise the next resize would also undo the chosen zoom.
        fit_ = 0;
        setZoom(z);
    });
    connect(BtnZoomMais, &QToolButton::clicked, this, [this] {
        // The same search from the top down: at 1.0 the steps 2.0, 1.5 and 1.25 qualify in turn,
        // and 1.25 remains.
        double z = kZooms[std::size(kZooms) - 1];
        for (auto it = std::rbegin(kZooms); it != std::rend(kZooms); ++it)
            if (*it > zoom_ + 0.01)
                z = *it;
        fit_ = 0;
        setZoom(z);
    });
    connect(EdtLocalizar, &QLineEdit::returnPressed, this, [this] { guarded([this] { BtnLocalizarClick(); }); });
    connect(BtnLocalizar, &QToolButton::clicked, this, [this] { guarded([this] { BtnLocalizarClick(); }); });
    connect(BtnFechar, &QToolButton::clicked, this, &QDialog::reject);

    // Fires once, as soon as the event loop has dealt with what is waiting, and layoutMore starts
    // it again. Clicks and repaints thus get their turn between two slices of layout.
    layoutTimer_.setSingleShot(true);
    layoutTimer_.setInterval(0);
    connect(&layoutTimer_, &QTimer::timeout, this, [this] { layoutMore(); });

    // As large as the screen leaves room for, with the window's title and the desktop's
    // panel: a page reads at 100 %, and the whole tool bar shows.
    const QScreen* tela = parent ? parent->screen() : screen();
    const QRect area = tela ? tela->availableGeometry() : QRect(0, 0, 1024, 768);
    resize(area.width() - 24, area.height() - 96);

    // The first page (and the one after it, so the first is final) at once; the rest
    // while the user looks.
    document_->layoutUntil(2);
    if (!document_->complete())
        layoutTimer_.start();
    showPage(0);
}

TFrmVisualizaRelatorio::~TFrmVisualizaRelatorio() = default;

// One slice of the background layout. The next is scheduled only if this one returned normally and
// pages remain, so a failing layout is not tried again on every tick.
void TFrmVisualizaRelatorio::layoutMore()
{
    bool failed = true;
    guarded([&] {
        document_->layoutSome(2000);
        // Reached only when layoutSome has not thrown.
        failed = false;
    });
    if (!failed && !document_->complete())
        layoutTimer_.start();
    updateNavigation();
}

// Brings the tool bar in line with the document and page_. It must run after anything that changes
// the page or may lay out more pages.
void TFrmVisualizaRelatorio::updateNavigation()
{
    const int pages = document_->pageCount();
    // No pages yet is not the same as an empty report: until the layout is complete, rows may
    // still bring a page.
    const bool empty = pages == 0 && document_->complete();
    Area->setVisible(!empty);
    LblVazio->setVisible(empty);
    BtnImprimir->setEnabled(!empty);
    BtnExportarPdf->setEnabled(!empty);
    BtnExportarCsv->setEnabled(!empty);
    // The box's signals are held back while its range and value are rewritten, so that only the
    // user's own changes are announced.
    EdtPagina->blockSignals(true);
    EdtPagina->setRange(1, qMax(1, pages));
    EdtPagina->setValue(page_ + 1);
    EdtPagina->blockSignals(false);
    // While the layout goes on the count is provisional and is shown as "de 12..."; the dots go
    // when the document is complete.
    LblPaginas->setText(QStringLiteral("de %1%2").arg(pages).arg(document_->complete() ? QString() : QStringLiteral("...")));
    BtnPrimeira->setEnabled(page_ > 0);
    BtnAnterior->setEnabled(page_ > 0);
    // Also enabled on the last page known so far, because an incomplete document may have another.
    BtnProxima->setEnabled(page_ + 1 < pages || !document_->complete());
    BtnUltima->setEnabled(page_ + 1 < pages || !document_->complete());
}

// Accepts any number, so callers may pass page_ - 1 or page_ + 1 unchecked. On a report of 5
// pages, asking for page 7 ends on page_ 4, and -1 ends on 0; without pages it stays 0.
void TFrmVisualizaRelatorio::showPage(int page)
{
    // layoutUntil takes a count, not an index: for page 3 it asks for 5 pages, that is, up to the
    // one after it.
    guarded([&] { document_->layoutUntil(page + 2); });
    const int pages = document_->pageCount();
    page_ = qBound(0, page, qMax(0, pages - 1));
    render();
    Area->verticalScrollBar()->setValue(0);
    updateNavigation();
}

// The zoom at which the page fills the view, by its width or by the tighter of width and height.
// At 96 dpi a page 210 mm wide takes about 794 pixels; a viewport 1016 wide leaves 1000 after the
// 16 kept free, which gives about 1.26.
double TFrmVisualizaRelatorio::fitZoom(bool wholePage) const
{
    const ReportTemplate& t = document_->reportTemplate();
    const double dpmm = logicalDpiX() / 25.4;
    const QSize view = Area->viewport()->size() - QSize(16, 16);
    const double byWidth = view.width() / (t.pageWidth() * dpmm);
    const double byHeight = view.height() / (t.pageHeight() * dpmm);
    return qMax(0.1, wholePage ? qMin(byWidth, byHeight) : byWidth);
}

// Sets the zoom within 0.1 to 4.0 and redraws. The fit mode is the caller's business: it must be
// set beforehand.
void TFrmVisualizaRelatorio::setZoom(double zoom)
{
    zoom_ = qBound(0.1, zoom, 4.0);
    if (fit_ == 0) {
        // A zoom that matches no step leaves the combo without a selection.
        ComboZoom->setCurrentIndex(-1);
        for (int i = 0; i < static_cast<int>(std::size(kZooms)); ++i)
            if (qAbs(kZooms[i] - zoom_) < 0.001)
                ComboZoom->setCurrentIndex(i);
    }
    render();
}

void TFrmVisualizaRelatorio::zoomChosen(int index)
{
    if (index < static_cast<int>(std::size(kZooms))) {
        fit_ = 0;
        setZoom(kZooms[index]);
        return;
    }
    // The two entries after the fixed steps: position 6 is the page's width, position 7 the whole
    // page.
    fit_ = index == static_cast<int>(std::size(kZooms)) ? 1 : 2;
    zoom_ = fitZoom(fit_ == 2);
    render();
}

void TFrmVisualizaRelatorio::render()
{
    // Without pages there is nothing to draw, and page_ 0 would not name an existing page.
    if (document_->pageCount() == 0) {
        Pagina->clear();
        return;
    }
    const double ratio = devicePixelRatioF();
    QImage image;
    // Drawn at the screen's physical resolution: 96 dpi at zoom 1.5 on a display of ratio 2 gives
    // 288 dpi.
    guarded([&] { image = renderReportPage(*document_, page_, logicalDpiX() * zoom_ * ratio); });
    QPixmap pixmap = QPixmap::fromImage(image);
    // Tells Qt that the extra pixels are density, not size; without it the page would appear twice
    // as large on a display of ratio 2.
    pixmap.setDevicePixelRatio(ratio);
    Pagina->setPixmap(pixmap);
    Pagina->resize(pixmap.deviceIndependentSize().toSize());
}

void TFrmVisualizaRelatorio::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Only a fitted page depends on the window's size; at a fixed zoom the scroll area adjusts by
    // itself.
    if (fit_ != 0) {
        zoom_ = fitZoom(fit_ == 2);
        render();
    }
}

void TFrmVisualizaRelatorio::keyPressEvent(QKeyEvent* event)
{
    // Home and End move the cursor while the user is in one of the two edit boxes, and change the
    // page otherwise.
    const bool typing = EdtLocalizar->hasFocus() || EdtPagina->hasFocus();
    switch (event->key()) {
    case Qt::Key_PageDown:
        showPage(page_ + 1);
        return;
    case Qt::Key_PageUp:
        showPage(page_ - 1);
        return;
    case Qt::Key_Home:
        if (!typing) {
            showPage(0);
            return;
        }
        break;
    case Qt::Key_End:
        if (!typing) {
            // Goes through the button to lay out the whole report first; click() does nothing
            // while the button is disabled. Ctrl+P relies on the same for an empty report.
            BtnUltima->click();
            return;
        }
        break;
    case Qt::Key_P:
        if (event->modifiers() & Qt::ControlModifier) {
            BtnImprimir->click();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return; // no default button here: Enter closes nothing
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

void TFrmVisualizaRelatorio::BtnImprimirClick()
{
    // The background layout pauses, so that no timer tick lays out pages of this same document
    // from an event loop that runs during printing. It resumes afterwards if pages remain.
    layoutTimer_.stop();
    printReport(this, *document_);
    if (!document_->complete())
        layoutTimer_.start();
    updateNavigation();
}

void TFrmVisualizaRelatorio::BtnExportarPdfClick()
{
    // Hiding the button does not stop a direct call, so the permission is tested here too.
    if (!exports_.testFlag(ReportExport::Pdf))
        return;
    const QString file = reportDialogs().saveFileName(this, QStringLiteral("Exportar para PDF"),
                                                      document_->reportTemplate().name() + QStringLiteral(".pdf"),
                                                      QStringLiteral("Arquivos PDF (*.pdf)"), QStringLiteral("pdf"));
    // An empty name means that no file was chosen.
    if (file.isEmpty())
        return;
    // A long report shows how far it has got and can be stopped; the file takes the
    // chosen name only once whole.
    layoutTimer_.stop();
    {
        // The inner block closes the progress window before the layout resumes and the tool bar is
        // refreshed.
        ReportProgressWindow progress(this, QStringLiteral("Gerando o PDF"));
        writeReportPdf(*document_, file, progress.progress());
    }
    if (!document_->complete())
        layoutTimer_.start();
    updateNavigation();
}

void TFrmVisualizaRelatorio::BtnExportarCsvClick()
{
    if (!exports_.testFlag(ReportExport::Csv))
        return;
    const QString file = reportDialogs().saveFileName(this, QStringLiteral("Exportar para CSV"),
                                                      ReportMessages::CsvDefaultName + QStringLiteral(".csv"),
                                                      QStringLiteral("Arquivos CSV (*.csv)"), QStringLiteral("csv"));
    if (file.isEmpty())
        return;
    writeReportCsv(*document_, file);
    updateNavigation();
    // Opened afterwards with the desktop's program for the file's type.
    LaunchRequest abre;
    abre.program = QStringLiteral("xdg-open");
    abre.arguments = {file};
    processLauncher().startDetached(abre);
}

// Goes to the next page with the text, ignoring case, so repeated Enter walks through the matching
// pages. The text must lie within a single item: words split over two items are not found.
void TFrmVisualizaRelatorio::BtnLocalizarClick()
{
    const QString wanted = EdtLocalizar->text().trimmed();
    if (wanted.isEmpty())
        return;
    // The search wraps around, so it needs the final number of pages.
    document_->layoutAll();
    const int pages = document_->pageCount();
    for (int step = 1; step <= pages; ++step) {
        // Starts after the current page and ends on it: with 5 pages and page_ 3 the order is 4,
        // 0, 1, 2, 3. Without pages the loop does not run, so there is no division by zero.
        const int p = (page_ + step) % pages;
        for (const ReportPlacedItem& item : document_->pageItems(p)) {
            if (item.text.contains(wanted, Qt::CaseInsensitive)) {
                showPage(p);
                return;
            }
        }
    }
    // Reached only when no page has the text; the page shown stays as it was.
    QApplication::beep();
}

} // namespace Kordane
