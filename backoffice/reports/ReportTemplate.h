#pragma once

#include "Barcode.h"
#include "ReportExpression.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Kordane {

// A template that cannot be used, and why. message() is the text the user sees.
class ReportTemplateError : public std::runtime_error {
public:
    enum class Kind {
        Missing,     // no file at the path, or it cannot be read
        Unsupported, // not a template of ours (another report tool's, say)
        Invalid,     // ours, but broken: line and column of the fault
    };
    ReportTemplateError(Kind kind, QString path, int line = 0, int column = 0, QString detail = QString());

    Kind kind() const { return kind_; }
    const QString& path() const { return path_; }
    int line() const { return line_; }
    int column() const { return column_; }
    const QString& detail() const { return detail_; } // for developers; not shown
    QString message() const;

private:
    Kind kind_;
    QString path_;
    int line_, column_;
    QString detail_;
};

enum class ReportBandKind {
    Title,        // once, at the top of the first page
    PageHeader,   // at the top of every page
    ColumnHeader, // under the page header on every page
    Header,       // of a data block: before its first row
    GroupHeader,  // of a data block: before each group of rows
    Row,          // of a data block: once per row of its dataset
    GroupFooter,  // of a data block: after each group; sums cover the group
    Footer,       // of a data block: after its last row
    Summary,      // once, after the last data block
    PageFooter,   // at the bottom of every page
};

// Sides of a frame.
enum ReportFrame { FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

struct ReportFont {
    QString family;
    double size = 9; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// One piece of a text item: literal text, or an expression written as [expr].
struct ReportTextPart {
    QString literal;
    std::shared_ptr<ReportExpression> expression;
};

struct ReportItem {
    enum class Kind { Text, Rect, Line, Image, Barcode };
    Kind kind = Kind::Text;
    double x = 0, y = 0, w = 0, h = 0; // mm, from the band's top left corner
    int fileLine = 0;

    // Text
    std::vector<ReportTextPart> parts;
    QString format;                  // display format of every expression (ReportFormats.h)
    int align = 0;                   // Qt::Alignment flags
    bool wrap = false;               // word wrap inside the box, clipped at its height
    bool fit = false;                // one line made smaller when wider than its box, never cut
    ReportFont font;
    std::shared_ptr<ReportExpression> visibleIf;

    // Frames, rectangles and lines
    int frame = 0;        // ReportFrame sides
    double penWidth = 0.2; // mm

    // Image
    QString source;       // relative to the install folder
    bool keepAspect = true;

    // Barcode: the bars of the text (parts) in this type, filling the box; a text
    // the type cannot encode draws nothing.
    BarcodeType barcodeType = BarcodeType::Code128B;
};

struct ReportBand {
    ReportBandKind kind = ReportBandKind::Title;
    double height = 0; // mm
    int frame = 0;
    double penWidth = 0.2;
    std::shared_ptr<ReportExpression> visibleIf;
    std::vector<ReportItem> items;
    int block = -1; // the data block it belongs to
    int fileLine = 0;
    // A band that prints the page count can only be drawn once every page is laid out.
    bool printsPageCount = false;
};

// A data block: the bands that run over one dataset, in this order: header, then per
// row (group header when the group changes) the row band (group footer when the group
// ends), then the footer. Header and footer print only when the dataset has rows.
struct ReportBlock {
    QString dataset;
    std::shared_ptr<ReportExpression> groupBy;
    // Row bands side by side, left to right, then line after line (a sheet of
    // labels): each takes the page's width divided by the columns, and its items'
    // x count from its own left edge.
    int columns = 1;
    int header = -1, groupHeader = -1, row = -1, groupFooter = -1, footer = -1;
};

// A report template of ours: an XML file (root element <orvia-report version="1">)
// under the original's file names, so a template of another report tool left in a
// folder is recognised and refused. Units are millimetres. Example:
//
//   <orvia-report version="1" name="RelMarcas">
//     <page size="A4" orientation="portrait" margins="10"/>
//     <defaults font-family="Liberation Sans" font-size="9"/>
//     <options print-if-empty="true"/>
//     <band kind="title" height="14">
//       <text x="0" w="190" h="8" align="center" font-size="14" bold="1">Lista de Marcas</text>
//     </band>
//     <band kind="column-header" height="6" frame="bottom">
//       <text x="0" w="25" bold="1"> Código</text>
//     </band>
//     <data dataset="Marcas">
//       <band kind="row" height="5"><text x="0" w="25">[Marcas."CODIGO"]</text></band>
//     </data>
//     <band kind="page-footer" height="5">
//       <text x="0" w="190" align="right">Página [Page] de [Pages]</text>
//     </band>
//   </orvia-report>
//
// Elements: page (size A4 | Letter, orientation portrait | landscape, margins or
// margin-left/-top/-right/-bottom), defaults (font-family, font-size, bold), options
// (print-if-empty: false prints no page when no data block has a row), band (kind
// title | page-header | column-header | summary | page-footer at the top level,
// header | group-header | row | group-footer | footer inside data; height, frame,
// pen, visible-if), data (dataset, group-by, columns), and the items text (x, y, w, h, align
// left | center | right, valign top | center | bottom, font-family, font-size, bold,
// italic, underline, format, wrap, fit, frame, pen, visible-if), rect and line (x, y, w, h,
// pen), image (x, y, w, h, src relative to the install folder, keep-aspect) and
// barcode (x, y, w, h, type: a name of barcodeTypeNames(), content as a text's). A
// text's content is printed as written, with [expr] parts replaced by their value;
// "[[" is a literal "[". Values are never read as markup. frame is "all" or a list of
// left, top, right, bottom.
class ReportTemplate {
public:
    // Reads the file; throws ReportTemplateError.
    static ReportTemplate load(const QString& path);
    // `path` names the template in messages.
    static ReportTemplate parse(const QByteArray& content, const QString& path);

    const QString& path() const { return path_; }
    QString fileName() const;
    const QString& name() const { return name_; }

    bool letter = false;    // Letter, else A4
    bool landscape = false;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    bool printIfEmpty = true;
    double pageWidth() const;  // mm, as oriented
    double pageHeight() const; // mm, as oriented

    std::vector<ReportBand> bands;
    std::vector<ReportBlock> blocks;
    int title = -1, pageHeader = -1, columnHeader = -1, summary = -1, pageFooter = -1;

    // Every field and every dataset the template names (for checking templates
    // against their queries).
    std::vector<ReportFieldRef> fields() const;
    QStringList datasets() const;
    void forEachExpression(const std::function<void(const ReportExpression&)>& visit) const;

private:
    QString path_;
    QString name_;
};

} // namespace Kordane
