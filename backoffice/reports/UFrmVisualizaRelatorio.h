#pragma once

#include "Report.h"

#include <QDialog>
#include <QTimer>
#include <map>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace Kordane {

class ReportDocument;

// The modal preview of a report: one page at a time, page navigation, zoom (100 % at
// first), find, print and the exports the window offers. Pages are laid out while the
// user looks at the first one, so a long report shows at once.
class TFrmVisualizaRelatorio : public QDialog {
    Q_OBJECT
public:
    TFrmVisualizaRelatorio(std::shared_ptr<ReportDocument> document, ReportExports exports,
                           QWidget* parent = nullptr);
    ~TFrmVisualizaRelatorio() override;

    ReportDocument& document() const { return *document_; }
    int currentPage() const { return page_; } // 0-based
    double zoom() const { return zoom_; }
    void showPage(int page);
    void setZoom(double zoom);

    void BtnImprimirClick();
    void BtnExportarPdfClick();
    void BtnExportarCsvClick();
    void BtnLocalizarClick();

    QToolButton* BtnImprimir = nullptr;
    QToolButton* BtnExportarPdf = nullptr;
    QToolButton* BtnExportarCsv = nullptr;
    QToolButton* BtnPrimeira = nullptr;
    QToolButton* BtnAnterior = nullptr;
    QSpinBox* EdtPagina = nullptr;
    QLabel* LblPaginas = nullptr;
    QToolButton* BtnProxima = nullptr;
    QToolButton* BtnUltima = nullptr;
    QToolButton* BtnZoomMenos = nullptr;
    QComboBox* ComboZoom = nullptr;
    QToolButton* BtnZoomMais = nullptr;
    QLineEdit* EdtLocalizar = nullptr;
    QToolButton* BtnLocalizar = nullptr;
    QToolButton* BtnFechar = nullptr;
    QScrollArea* Area = nullptr;
    QLabel* Pagina = nullptr;
    QLabel* LblVazio = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutMore();
    void updateNavigation();
    void render();
    void zoomChosen(int index);
    double fitZoom(bool wholePage) const;

    std::shared_ptr<ReportDocument> document_;
    ReportExports exports_;
    int page_ = 0;
    double zoom_ = 1.0;
    int fit_ = 0; // 0 none, 1 page width, 2 whole page
    QTimer layoutTimer_;
    std::map<QWidget*, QAction*> actions_;
};

} // namespace Kordane
