#pragma once

#include "Barcode.h"
#include "DbQuery.h"
#include "DbResult.h"
#include "ReportTemplate.h"

#include <QString>
#include <vector>

namespace Kordane {

// The sheet of product labels: A4 paper, one label per product, side by side in as
// many columns as asked, line after line. Each label is a box in two parts: on top
// the product's name in bold, vertically centred and aligned as asked; below it the
// bars of the product's barcode, centred, with the code written under them. The
// letter size applies to the name and to the code (a code wider than its label is
// written smaller rather than cut, so that it is never read as another one). The
// sheet is a report of its own over the dataset "Produtos" (NOME_PRO,
// CODIGO_BARRA_PRO), previewed, printed and saved as PDF like every report.
class TFrmRelCodBarras {
public:
    // What the label window sets on the sheet.
    BarcodeType tipo = BarcodeType::Code39Extended;     // the bars' type
    int colunas = 2;                                     // labels side by side
    int tamanhoLetra = 16;                               // points
    int larguraBarras = 268;                             // the bars' width, in the report's pixels (1/96 in)
    Qt::Alignment alinhamento = Qt::AlignLeft;           // of the name

    // A product the chosen type cannot print as its barcode stands.
    struct Recusa {
        QString codigo, nome, barra, motivo;
    };
    struct Separacao {
        Db::ResultSet aceitos; // the rows that get a label, in their order
        std::vector<Recusa> recusados;
    };
    // The products of the query, split by whether their label prints a barcode that
    // scans back as the code exactly as it is stored (the point of sale sells by that
    // text): the type must take the code, and the label must have room for bars of
    // modules that scan (kBarcodeModuleMm).
    Separacao separa(const Db::Query& produtos) const;
    // Why the label of this code would not scan, naming the narrowest width that
    // works when the label is too narrow; empty when it prints.
    QString recusa(const QString& barra) const;

    // The sheet's report.
    ReportTemplate modelo() const;

    // Its measures, in millimetres.
    double larguraCelula() const;   // the page's width between its margins, by the columns
    double alturaCelula() const;    // a label with the space around it
    double larguraDasBarras() const; // as asked, but never wider than the label's inside
};

} // namespace Kordane
