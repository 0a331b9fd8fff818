#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QPainter;

namespace Kordane {

// The barcode types of the label sheet, by the names the label window lists.
enum class BarcodeType {
    CodaBar,
    Code128A,
    Code128B,
    Code39,
    Code39Extended,
    Code93,
    Code93Extended,
    Ean128A,
    Ean128B,
    Ean13,
    Ean8,
};

// 'bcCodaBar', 'bcCode128A', ... in the order of the enum.
const QStringList& barcodeTypeNames();
std::optional<BarcodeType> barcodeTypeFromName(const QString& name);
QString barcodeTypeName(BarcodeType type);
// As the refusals name it: "Code 39", "EAN-13", ...
QString barcodeTypeDisplayName(BarcodeType type);

// The bars of one symbol, its quiet zones included. x and width are in modules
// (the narrowest bar) from the left edge of the left quiet zone; y and height are
// fractions of the symbol's height (EAN guard bars run lower than the others).
struct BarcodeSymbol {
    struct Bar {
        double x, y, width, height;
    };
    std::vector<Bar> bars;
    double modules = 0; // the whole width
    bool gs1 = false;   // drawn as GS1-128 (EAN-128 on data that is a GS1 element string)
};

// A barcode encoded for printing, or the reason why it cannot be, in Portuguese.
// A code is only accepted when the label scans back to exactly that text, since the
// point of sale sells by the exact barcode: nothing is upper-cased, padded, cut or
// given another check digit on the way.
//   - Code 39 and Code 93 take digits, capitals, space and - . $ / + %; their
//     extended forms any printable ASCII character, like Code 128;
//   - Codabar takes digits and - $ : / . +, between the start and stop letters A to D
//     (A and A are added when the code has none: scanners leave them out);
//   - EAN-13 and EAN-8 take exactly 13 or 8 digits with their right check digit;
//   - EAN-128 is GS1-128 when the code is a GS1 element string (application
//     identifiers with their data, "10ABC123", "17260131"), else plain Code 128.
struct BarcodeEncoding {
    std::optional<BarcodeSymbol> symbol;
    QString refusal;
    bool ok() const { return symbol.has_value(); }
};
BarcodeEncoding encodeBarcode(BarcodeType type, const QString& data);

// The narrowest module (bar) a printed label gets, in millimetres: two dots of a
// 203 dpi label printer (a quarter of a millimetre), within 2 % of three dots at
// 300 dpi, the least that scanners read at those resolutions.
constexpr double kBarcodeModuleMm = 2 * 25.4 / 203;
// The narrowest width at which the symbol still scans, quiet zones included.
inline double barcodeMinimumWidthMm(const BarcodeSymbol& symbol) { return symbol.modules * kBarcodeModuleMm; }

// Paints the symbol within `target` (device units), centred in its width. On paper the
// bars lie on whole dots so that printed bars keep their proportions: the dots of a
// printer or of a picture of 150 dpi or more, each module a whole number of them; in
// a PDF, which is printed or rasterised later at a resolution not known here, a grid
// of kBarcodeModuleMm from the page's corner (whole dots at 203 dpi, within 2 % of
// whole dots at 300). On a screen the symbol fills the target.
void paintBarcode(QPainter& painter, const QRectF& target, const BarcodeSymbol& symbol);

} // namespace Kordane
