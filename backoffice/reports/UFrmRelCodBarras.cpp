/*
 * Works out the geometry of a sheet of barcode labels, sorts out the products whose code cannot be
 * printed on it, and writes the matching report template. The settings (columns, bar width, letter
 * size, barcode type) feed a few size functions shared by the check and the template, so a code is
 * judged against the same width it is drawn in. separa asks recusa about each product and keeps
 * the accepted rows apart from the refused ones with their reasons. modelo builds the XML in
 * memory and has it parsed like a template file.
 */
#include "UFrmRelCodBarras.h"

#include <QLocale>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

namespace Kordane {

namespace {

constexpr double kMargem = 10;                  // mm, around the page
// A4's 210 mm less both margins: 190 mm for the columns to share.
constexpr double kLarguraUtil = 210 - 2 * kMargem;
constexpr double kPixel = 25.4 / 96;            // one of the report's pixels, in mm
constexpr double kAlturaNome = 46 * kPixel;     // the name's part of a label
constexpr double kAlturaBarras = 60 * kPixel;
constexpr double kEspaco = 1;                   // mm between a label and its cell's edge
constexpr double kFolga = 1;                    // mm inside the frame, around the bars and the code
const QString kFonte = QStringLiteral("Liberation Sans"); // metrics of Arial

// QString::number writes a point whatever the system's locale, so a decimal comma never gets into
// the XML.
QString mm(double v)
{
    return QString::number(v, 'f', 4);
}

// Points to millimetres, plus a quarter for line spacing: 10 points give 3.53 mm, then 4.41 mm.
double alturaDoTexto(int pontos)
{
    return pontos * 25.4 / 72 * 1.25;
}

} // namespace

// Three columns give 63.33 mm each. A setting of zero or less counts as one column, and modelo
// writes its columns attribute by the same rule, so the two must change together.
double TFrmRelCodBarras::larguraCelula() const
{
    return kLarguraUtil / std::max(1, colunas);
}

// The parts from top to bottom, with the outer gap counted at both ends; with 10-point letters the
// cell is about 36.46 mm high.
double TFrmRelCodBarras::alturaCelula() const
{
    return 2 * kEspaco + kAlturaNome + kFolga + kAlturaBarras + alturaDoTexto(tamanhoLetra) + kFolga;
}

// The chosen width, cut to what the cell leaves inside gap and frame. With three columns 59.33 mm
// are left: 200 pixels (52.92 mm) fit, while 300 (79.38 mm) are cut to 59.33. So many columns that
// nothing is left give 0, not a negative width.
double TFrmRelCodBarras::larguraDasBarras() const
{
    const double dentro = larguraCelula() - 2 * kEspaco - 2 * kFolga;
    return std::max(0.0, std::min(larguraBarras * kPixel, dentro));
}

// Accepted rows keep the query's order. The columns are taken from the first row, so they stay
// null when the query is inactive or has no rows.
TFrmRelCodBarras::Separacao TFrmRelCodBarras::separa(const Db::Query& produtos) const
{
    Separacao s;
    s.aceitos.columns = produtos.isActive() && produtos.recordCount() > 0
                            ? std::make_shared<const Db::Columns>(produtos.row(0).columns()->names())
                            : nullptr;
    for (int i = 0; i < produtos.recordCount(); ++i) {
        const Db::Row& r = produtos.row(i);
        const QString barra = r[u"CODIGO_BARRA_PRO"].toString();
        const QString motivo = recusa(barra);
        if (motivo.isEmpty())
            s.aceitos.rows.push_back(r);
        else
            s.recusados.push_back({r[u"COD_PRO"].toString(), r[u"NOME_PRO"].toString(), barra, motivo});
    }
    return s;
}

// An empty answer means the code can be printed. Otherwise it is the encoder's own refusal, or a
// text saying how much width is missing and which settings would do.
QString TFrmRelCodBarras::recusa(const QString& barra) const
{
    const BarcodeEncoding e = encodeBarcode(tipo, barra);
    if (!e.ok())
        return e.refusal;
    const double precisa = barcodeMinimumWidthMm(*e.symbol);
    const double cabe = larguraDasBarras();
    // The tolerance here and below absorbs floating-point error in the conversions, so a code that
    // fits exactly is not refused and ceil does not ask for one pixel too many.
    if (precisa <= cabe + 1e-9)
        return QString();
    // The narrowest setting that works: the bars' width, and the most columns that
    // leave room for it.
    const int pixels = static_cast<int>(std::ceil(precisa / kPixel - 1e-9));
    int colunasQueCabem = 0;
    // Tries column counts from 10 down on a copy of the settings, so the first that fits is the
    // largest. A code needing 50 mm gives 189 pixels; four columns leave 43.5 mm and three leave
    // 59.33, so the advice is 189 with up to 3 columns. One column leaves 186 mm, and a code
    // needing more gets the advice to shorten it.
    for (int c = 10; c >= 1 && colunasQueCabem == 0; --c) {
        TFrmRelCodBarras outra = *this;
        outra.colunas = c;
        outra.larguraBarras = std::max(larguraBarras, pixels);
        if (outra.larguraDasBarras() + 1e-9 >= precisa)
            colunasQueCabem = c;
    }
    const QString onde = colunasQueCabem == 0
                             ? QStringLiteral("mais que a largura da folha: use um código mais curto")
                             : QStringLiteral("use Tamanho do Cód. Barras %1 ou mais, com até %2 coluna(s)")
                                   .arg(pixels)
                                   .arg(colunasQueCabem);
    return QStringLiteral("etiqueta estreita demais para ser lida: as barras deste código precisam de %1 mm de "
                          "largura e cabem %2 mm (%3)")
        .arg(QLocale().toString(precisa, 'f', 1), QLocale().toString(cabe, 'f', 1), onde);
}

// The fields are read from a dataset called "Produtos", so the rows to print must be bound to the
// report under that name.
ReportTemplate TFrmRelCodBarras::modelo() const
{
    const double largura = larguraCelula();
    const double caixa = largura - 2 * kEspaco;
    const double alturaTexto = alturaDoTexto(tamanhoLetra);
    const double topoBarras = kEspaco + kAlturaNome + kFolga;
    const double barras = larguraDasBarras();
    const QString letra = QString::number(tamanhoLetra);
    const char* alinha = alinhamento & Qt::AlignRight ? "right" : alinhamento & Qt::AlignHCenter ? "center" : "left";

    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("orvia-report"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    w.writeAttribute(QStringLiteral("name"), QStringLiteral("Etiquetas"));
    w.writeEmptyElement(QStringLiteral("page"));
    w.writeAttribute(QStringLiteral("size"), QStringLiteral("A4"));
    w.writeAttribute(QStringLiteral("margins"), mm(kMargem));
    w.writeEmptyElement(QStringLiteral("defaults"));
    w.writeAttribute(QStringLiteral("font-family"), kFonte);
    w.writeAttribute(QStringLiteral("font-size"), letra);
    w.writeStartElement(QStringLiteral("data"));
    w.writeAttribute(QStringLiteral("dataset"), QStringLiteral("Produtos"));
    w.writeAttribute(QStringLiteral("columns"), QString::number(std::max(1, colunas)));
    w.writeStartElement(QStringLiteral("band"));
    w.writeAttribute(QStringLiteral("kind"), QStringLiteral("row"));
    w.writeAttribute(QStringLiteral("height"), mm(alturaCelula()));
    // Leaves the element open: the caller adds further attributes, then any text, then the end
    // element. Attributes must come before text, as the writer can no longer add them once the
    // start tag is closed.
    auto caixaDe = [&](const char* elemento, double x, double y, double wd, double h) {
        w.writeStartElement(QString::fromLatin1(elemento));
        w.writeAttribute(QStringLiteral("x"), mm(x));
        w.writeAttribute(QStringLiteral("y"), mm(y));
        w.writeAttribute(QStringLiteral("w"), mm(wd));
        w.writeAttribute(QStringLiteral("h"), mm(h));
    };
    // The name, framed left, top and right; a long one wraps and is cut at its box.
    caixaDe("text", kEspaco, kEspaco, caixa, kAlturaNome);
    w.writeAttribute(QStringLiteral("frame"), QStringLiteral("left,top,right"));
    w.writeAttribute(QStringLiteral("bold"), QStringLiteral("1"));
    w.writeAttribute(QStringLiteral("align"), QString::fromLatin1(alinha));
    w.writeAttribute(QStringLiteral("valign"), QStringLiteral("center"));
    w.writeAttribute(QStringLiteral("wrap"), QStringLiteral("1"));
    w.writeCharacters(QStringLiteral("[Produtos.\"NOME_PRO\"]"));
    w.writeEndElement();
    // The frame of the bars' part, left, right and bottom.
    caixaDe("text", kEspaco, kEspaco + kAlturaNome, caixa, alturaCelula() - 2 * kEspaco - kAlturaNome);
    // A text item without content, there only for its frame. It starts where the name's box ends,
    // so the two read as one border, and it ends kEspaco above the cell's bottom edge.
    w.writeAttribute(QStringLiteral("frame"), QStringLiteral("left,right,bottom"));
    w.writeEndElement();
    // Centred in the cell: bars of 52.92 mm in a cell of 63.33 mm start at 5.21 mm. The width is
    // the one recusa checked.
    caixaDe("barcode", (largura - barras) / 2, topoBarras, barras, kAlturaBarras);
    w.writeAttribute(QStringLiteral("type"), barcodeTypeName(tipo));
    w.writeCharacters(QStringLiteral("[Produtos.\"CODIGO_BARRA_PRO\"]"));
    w.writeEndElement();
    // The code under the bars: smaller on a narrow label rather than cut.
    caixaDe("text", kEspaco + kFolga, topoBarras + kAlturaBarras, caixa - 2 * kFolga, alturaTexto);
    w.writeAttribute(QStringLiteral("align"), QStringLiteral("center"));
    w.writeAttribute(QStringLiteral("fit"), QStringLiteral("1"));
    w.writeCharacters(QStringLiteral("[Produtos.\"CODIGO_BARRA_PRO\"]"));
    w.writeEndElement();
    w.writeEndElement(); // band
    w.writeEndElement(); // data
    w.writeEndElement(); // orvia-report
    w.writeEndDocument();
    return ReportTemplate::parse(xml, QStringLiteral("Etiquetas"));
}

} // namespace Kordane
