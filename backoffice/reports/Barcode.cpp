/*
 * Turns a product's code into bars through the Zint library and paints them on a screen, printer
 * or PDF. encodeBarcode checks the text against the rules of the chosen type, picks the Zint
 * symbology and lets zintEncode produce either a symbol or a reason in Portuguese for the user.
 * The symbol holds widths in modules and heights as fractions, free of any device, so paintBarcode
 * can fit it to a target later without encoding again.
 */
#include "Barcode.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <zint.h>

#include <cmath>
#include <memory>

namespace Kordane {

namespace {

// Names shown in the refusals.
QString displayName(BarcodeType type)
{
    switch (type) {
    case BarcodeType::CodaBar: return QStringLiteral("Codabar");
    case BarcodeType::Code128A:
    case BarcodeType::Code128B: return QStringLiteral("Code 128");
    case BarcodeType::Code39: return QStringLiteral("Code 39");
    case BarcodeType::Code39Extended: return QStringLiteral("Code 39 estendido");
    case BarcodeType::Code93: return QStringLiteral("Code 93");
    case BarcodeType::Code93Extended: return QStringLiteral("Code 93 estendido");
    case BarcodeType::Ean128A:
    case BarcodeType::Ean128B: return QStringLiteral("EAN-128");
    case BarcodeType::Ean13: return QStringLiteral("EAN-13");
    case BarcodeType::Ean8: return QStringLiteral("EAN-8");
    }
    // Reached only by a value outside the enumeration, for instance one cast from a number.
    return QString();
}

// Serves the plain Code 93 as well as the plain Code 39.
const QString kCode39Set = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ -.$/+%");
const QString kCodabarSet = QStringLiteral("0123456789-$:/.+");

bool isCodabarStartStop(QChar c)
{
    return c == u'A' || c == u'B' || c == u'C' || c == u'D';
}

QString quoted(QChar c)
{
    return QStringLiteral("\"%1\"").arg(c);
}

// The EAN check digit of the digits before it.
int eanCheckDigit(const QString& digits)
{
    // Weights run from the right, 3 first, so the same loop serves the 7 digits of an EAN-8 and
    // the 12 of an EAN-13. For 1234567 the sum is 21+6+15+4+9+2+3 = 60; 10 - 0 gives 10, which the
    // outer remainder turns into 0. The input must hold digits only.
    int sum = 0;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        const int d = digits[n - 1 - i].digitValue();
        sum += (i % 2 == 0) ? 3 * d : d;
    }
    return (10 - sum % 10) % 10;
}

// Gives the reason for refusal, or an empty text when the code is good. The order matters: the
// check digit can only be computed once characters and length are known to be right. 12345670
// passes, while 12345678 is refused with 0 named as the expected digit.
QString eanRefusal(const QString& data, int length, const QString& name)
{
    for (QChar c : data)
        if (c < u'0' || c > u'9')
            return QStringLiteral("o %1 só tem dígitos (o caractere %2 não existe nele)").arg(name, quoted(c));
    if (data.size() != length)
        return QStringLiteral("o %1 tem %2 dígitos, este código tem %3").arg(name).arg(length).arg(data.size());
    const int expected = eanCheckDigit(data.left(length - 1));
    if (data.back().digitValue() != expected)
        return QStringLiteral("dígito verificador inválido: o último dígito deveria ser %1").arg(expected);
    return QString();
}

// A GS1 element string written without its parentheses ("10ABC123"), in the
// bracketed form the encoder takes ("[10]ABC123"); empty when the text is not one.
// Only the identifiers a product code can hold are known: a fixed-length one may be
// followed by another, a variable-length one ends the text (its separator would not
// scan back into the stored code).
QString gs1Elements(const QString& data)
{
    struct Ai {
        const char* code;
        int length;    // fixed length, or the most of a variable one
        bool variable;
        bool numeric;
    };
    // The lengths count the value alone, without the two digits of the identifier.
    static const Ai ais[] = {
        {"00", 18, false, true}, {"01", 14, false, true}, {"02", 14, false, true}, {"11", 6, false, true},
        {"12", 6, false, true},  {"13", 6, false, true},  {"15", 6, false, true},  {"16", 6, false, true},
        {"17", 6, false, true},  {"20", 2, false, true},  {"10", 20, true, false}, {"21", 20, true, false},
        {"22", 20, true, false}, {"30", 8, true, true},   {"37", 8, true, true},   {"90", 30, true, false},
        {"91", 90, true, false}, {"92", 90, true, false}, {"93", 90, true, false}, {"94", 90, true, false},
        {"95", 90, true, false}, {"96", 90, true, false}, {"97", 90, true, false}, {"98", 90, true, false},
        {"99", 90, true, false},
    };
    auto allDigits = [](QStringView s) {
        for (QChar c : s)
            if (c < u'0' || c > u'9')
                return false;
        // An empty text does not count as digits.
        return !s.isEmpty();
    };
    QString out;
    qsizetype i = 0;
    // Each pass takes one identifier with its value. 011234567890123110ABC first gives 01 with 14
    // digits, then 10 with the remaining ABC, hence [01]12345678901231[10]ABC. One piece that does
    // not fit rejects the whole text.
    while (i < data.size()) {
        const QStringView rest = QStringView(data).mid(i);
        // Two characters of identifier and at least one of value are needed.
        if (rest.size() < 3)
            return QString();
        const QStringView two = rest.left(2);
        const Ai* found = nullptr;
        for (const Ai& ai : ais)
            if (two == QLatin1StringView(ai.code))
                found = &ai;
        QStringView ai, value;
        if (found) {
            ai = two;
            // A variable-length identifier claims all the text that is left, which is why nothing
            // can follow it.
            const qsizetype take = found->variable ? rest.size() - 2 : found->length;
            // Refuses a fixed value that is cut short and a variable one above its maximum.
            if (rest.size() - 2 < take || take < 1 || take > found->length)
                return QString();
            value = rest.mid(2, take);
            if (found->numeric && !allDigits(value))
                return QString();
        } else if (two >= u"31" && two <= u"36" && rest.size() >= 4 + 6 && allDigits(rest.left(4))) {
            // Measures: four digits of identifier, six of value.
            ai = rest.left(4);
            // 3103001250 splits into identifier 3103 and value 001250.
            value = rest.mid(4, 6);
            if (!allDigits(value))
                return QString();
        } else {
            return QString();
        }
        out += QLatin1Char('[') + ai.toString() + QLatin1Char(']') + value.toString();
        i += ai.size() + value.size();
    }
    return out;
}

// Zint allocates the symbol, so it must be released by Zint's own function; the unique_ptr does
// this on the refusal paths too.
struct ZintDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
using ZintSymbol = std::unique_ptr<zint_symbol, ZintDeleter>;

// The encoder's symbol for these bytes, or its reason.
BarcodeEncoding zintEncode(int symbology, const QByteArray& bytes, bool gs1)
{
    ZintSymbol s(ZBarcode_Create());
    if (!s)
        return {std::nullopt, QStringLiteral("sem memória para o código de barras")};
    // These fields are read during encoding and must be set before the call below.
    s->symbology = symbology;
    // No human-readable text is produced, so the vector holds bars only.
    s->show_hrt = 0;
    s->scale = 0.5f; // one vector unit per module
    // The blank margins become part of the width, so they are counted in the modules and survive
    // any scaling.
    s->output_options |= BARCODE_QUIET_ZONES;
    const int r = ZBarcode_Encode_and_Buffer_Vector(s.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                                    static_cast<int>(bytes.size()), 0);
    // Results below ZINT_ERROR are warnings and still carry a usable symbol. The size tests also
    // protect the divisions that follow.
    if (r >= ZINT_ERROR || !s->vector || s->vector->width <= 0 || s->vector->height <= 0)
        return {std::nullopt, QStringLiteral("o codificador recusou: ") + QString::fromUtf8(s->errtxt)};
    BarcodeSymbol symbol;
    // Horizontal values are divided by the unit to count modules, which is 1 at a scale of 0.5;
    // vertical ones by the full height, to run from 0 to 1.
    const double w = s->vector->width, h = s->vector->height;
    // Modules are whole vector units at this scale.
    const double unit = std::max(1e-6, static_cast<double>(s->scale) * 2.0);
    symbol.modules = w / unit;
    // The rectangles belong to the Zint symbol, which is freed on return, so their values are
    // copied.
    for (const zint_vector_rect* b = s->vector->rectangles; b; b = b->next)
        symbol.bars.push_back({b->x / unit, b->y / h, b->width / unit, b->height / h});
    symbol.gs1 = gs1;
    return {symbol, QString()};
}

} // namespace

const QStringList& barcodeTypeNames()
{
    // The position in this list is the numeric value of the BarcodeType, in both directions. A new
    // name must go in at the same place as its enumerator.
    static const QStringList names{QStringLiteral("bcCodaBar"),        QStringLiteral("bcCode128A"),
                                   QStringLiteral("bcCode128B"),       QStringLiteral("bcCode39"),
                                   QStringLiteral("bcCode39Extended"), QStringLiteral("bcCode93"),
                                   QStringLiteral("bcCode93Extended"), QStringLiteral("bcEAN128A"),
                                   QStringLiteral("bcEAN128B"),        QStringLiteral("bcEAN13"),
                                   QStringLiteral("bcEAN8")};
    return names;
}

// The match is exact, including letter case; an unknown name gives no type.
std::optional<BarcodeType> barcodeTypeFromName(const QString& name)
{
    const qsizetype i = barcodeTypeNames().indexOf(name);
    if (i < 0)
        return std::nullopt;
    return static_cast<BarcodeType>(i);
}

QString barcodeTypeDisplayName(BarcodeType type)
{
    return displayName(type);
}

QString barcodeTypeName(BarcodeType type)
{
    return barcodeTypeNames().value(static_cast<int>(type));
}

// The checks made here give the user a precise reason; what they let through can still be refused
// by the encoder, whose own message is then returned.
BarcodeEncoding encodeBarcode(BarcodeType type, const QString& data)
{
    const QString name = displayName(type);
    if (data.isEmpty())
        return {std::nullopt, QStringLiteral("o produto não tem código de barras")};
    // Only printable ASCII passes, whatever the type, so the conversion to Latin-1 below loses
    // nothing and yields one byte per character.
    for (QChar c : data)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return {std::nullopt, QStringLiteral("o caractere %1 não existe no %2").arg(quoted(c), name)};
    const QByteArray bytes = data.toLatin1();

    switch (type) {
    case BarcodeType::Code39:
    case BarcodeType::Code93:
        for (QChar c : data)
            if (!kCode39Set.contains(c))
                return {std::nullopt,
                        QStringLiteral("o caractere %1 não existe no %2, que só tem dígitos, letras maiúsculas, "
                                       "espaço e - . $ / + % (use o %2 estendido)")
                            .arg(quoted(c), name)};
        return zintEncode(type == BarcodeType::Code39 ? BARCODE_CODE39 : BARCODE_CODE93, bytes, false);
    case BarcodeType::Code39Extended:
        return zintEncode(BARCODE_EXCODE39, bytes, false);
    // Zint's Code 93 takes the full ASCII set, so the extended type differs from the plain one
    // only in skipping the character check above.
    case BarcodeType::Code93Extended:
        return zintEncode(BARCODE_CODE93, bytes, false);
    // BARCODE_CODE128 lets Zint switch subsets by itself, while BARCODE_CODE128B keeps it from
    // using the compact digit pairs of subset C.
    case BarcodeType::Code128A:
        return zintEncode(BARCODE_CODE128, bytes, false);
    case BarcodeType::Code128B:
        return zintEncode(BARCODE_CODE128B, bytes, false);
    case BarcodeType::CodaBar: {
        // Three characters at least, so something stands between the start and stop letters. A123B
        // is encoded as it is; 123 becomes A123A. A letter found inside is refused by the loop
        // below.
        const bool framed = data.size() >= 3 && isCodabarStartStop(data.front()) && isCodabarStartStop(data.back());
        const QString inner = framed ? data.mid(1, data.size() - 2) : data;
        for (QChar c : inner)
            if (!kCodabarSet.contains(c))
                return {std::nullopt, QStringLiteral("o caractere %1 não existe no Codabar, que só tem dígitos e "
                                                     "- $ : / . +")
                                          .arg(quoted(c))};
        return zintEncode(BARCODE_CODABAR, framed ? bytes : QByteArray("A") + bytes + QByteArray("A"), false);
    }
    case BarcodeType::Ean13:
    case BarcodeType::Ean8: {
        const QString refusal = eanRefusal(data, type == BarcodeType::Ean13 ? 13 : 8, name);
        if (!refusal.isEmpty())
            return {std::nullopt, refusal};
        // This symbology expects the check digit in the data and takes EAN-8 or EAN-13 from the
        // length.
        return zintEncode(BARCODE_EANX_CHK, bytes, false);
    }
    case BarcodeType::Ean128A:
    case BarcodeType::Ean128B: {
        // A text that reads as GS1 elements is tried as GS1-128 first. If it does not read so, or
        // the encoder refuses it, the same characters go out as an ordinary Code 128 with the gs1
        // mark off.
        const QString elements = gs1Elements(data);
        if (!elements.isEmpty()) {
            BarcodeEncoding gs1 = zintEncode(BARCODE_GS1_128, elements.toLatin1(), true);
            if (gs1.ok())
                return gs1;
        }
        return zintEncode(type == BarcodeType::Ean128A ? BARCODE_CODE128 : BARCODE_CODE128B, bytes, false);
    }
    }
    return {std::nullopt, QStringLiteral("tipo de código de barras desconhecido")};
}

void paintBarcode(QPainter& painter, const QRectF& target, const BarcodeSymbol& symbol)
{
    if (symbol.modules <= 0 || target.width() <= 0 || target.height() <= 0)
        return;
    const QPaintDevice* device = painter.device();
    // Without a device, a usual screen resolution is assumed.
    const double dpi = device ? device->logicalDpiX() : 96;
    bool pdf = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
    // A QPrinter can write to paper or to a PDF, so its output format overrides what the paint
    // engine suggested. The cast relies on the device type tested just before.
    if (device && device->devType() == QInternal::Printer)
        pdf = static_cast<const QPrinter*>(device)->outputFormat() == QPrinter::PdfFormat;
    // The grid's dot in device units (none on a screen). A label the label window
    // accepts has room for modules of kBarcodeModuleMm, which are two dots or more
    // of a printer; a narrower target gets the widest modules that stay inside it.
    double dot = 0;
    // In a PDF the step is one nominal module, so widths grow in multiples of kBarcodeModuleMm; on
    // paper it is one printer dot.
    if (pdf)
        dot = dpi * kBarcodeModuleMm / 25.4;
    else if (dpi >= 150)
        dot = 1;
    double module = target.width() / symbol.modules;
    // Whole dots keep the ratio between wide and narrow bars exact. A 500-dot target with 115
    // modules gives 4.35, cut to 4. The small addend keeps a quotient just under a whole number
    // from losing a dot to rounding, and the lower limit of one keeps the module from becoming
    // zero.
    if (dot > 0)
        module = std::max(1.0, std::floor(module / dot + 1e-9)) * dot;
    // Centres what the rounding left over: in that example the bars take 460 dots and 20 remain on
    // each side. The start is then moved to a whole dot, so the bar edges stay on the grid.
    double left = target.left() + (target.width() - module * symbol.modules) / 2;
    if (dot > 0)
        left = std::round(left / dot) * dot;
    painter.save();
    // Smoothing is used only without a dot grid, where module widths may be fractional; on a grid
    // it would blur edges that already fall on dots.
    painter.setRenderHint(QPainter::Antialiasing, dot == 0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const BarcodeSymbol::Bar& b : symbol.bars)
        painter.drawRect(QRectF(left + b.x * module, target.top() + b.y * target.height(), b.width * module,
                                b.height * target.height()));
    // Gives the caller back its own pen, brush and hints.
    painter.restore();
}

} // namespace Kordane
