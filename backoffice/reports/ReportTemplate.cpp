/*
 * Turns the XML text of a report template into a ReportTemplate, or throws a ReportTemplateError
 * saying why it cannot. load() reads the file and passes the bytes to parse(), where a Loader
 * walks the XML once from start to end and fills the template in place. Bands go into one flat
 * list, and the slots of the template and of its data blocks hold indexes into that list, -1
 * meaning no such band. Since there is a single pass, an item's default width and font come from
 * the page and defaults elements read before it. The functions at the end walk the finished
 * template to gather the fields and datasets its expressions name.
 */
#include "ReportTemplate.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace Kordane {

// The base class is built before the members, so detail is copied into the what() text before it
// is moved into detail_.
ReportTemplateError::ReportTemplateError(Kind kind, QString path, int line, int column, QString detail)
    : std::runtime_error(detail.toStdString()), kind_(kind), path_(std::move(path)), line_(line), column_(column),
      detail_(std::move(detail))
{
}

// Missing shows the whole path, since the folder may be what is wrong; the other kinds show just
// the file name. The position appears for Invalid alone, so Unsupported errors can carry zeros.
QString ReportTemplateError::message() const
{
    const QString name = QFileInfo(path_).fileName();
    switch (kind_) {
    case Kind::Missing:
        return QStringLiteral("Modelo de relatório não encontrado: ") + path_;
    case Kind::Unsupported:
        return QStringLiteral("Modelo de relatório em formato não suportado: ") + name;
    case Kind::Invalid:
        break;
    }
    return QStringLiteral("Modelo de relatório inválido: %1 (linha %2, coluna %3)").arg(name).arg(line_).arg(column_);
}

namespace {

constexpr auto kRoot = "orvia-report";

// Recursive descent over the stream reader: run() dispatches the top-level elements, and each
// handler starts on its own start tag and returns on the matching end tag. Attributes belong to
// the current start tag, so a handler must read them all before it calls next(), skipElement() or
// content(). A fault throws at once, leaving the template half filled.
class Loader {
public:
    Loader(const QByteArray& content, const QString& path, ReportTemplate& t)
        : content_(content), xml_(content), path_(path), t_(t)
    {
    }

    void run()
    {
        // Find the root element: anything else first is not a template of ours.
        while (!xml_.atEnd()) {
            const auto token = xml_.readNext();
            if (token == QXmlStreamReader::StartElement)
                break;
        }
        // The loop also stops at the end of the input or on an XML error, so both are told apart
        // from a found root here. An empty file ends up as Unsupported.
        if (xml_.hasError() || xml_.tokenType() != QXmlStreamReader::StartElement) {
            // A file of ours broken before its root element is still ours.
            if (content_.contains(kRoot))
                invalid(xml_.errorString());
            throw ReportTemplateError(ReportTemplateError::Kind::Unsupported, path_, 0, 0,
                                      QStringLiteral("sem elemento raiz ") + xml_.errorString());
        }
        if (xml_.name() != QLatin1StringView(kRoot))
            throw ReportTemplateError(ReportTemplateError::Kind::Unsupported, path_, 0, 0,
                                      QStringLiteral("raiz ") + xml_.name().toString());
        const QXmlStreamAttributes a = xml_.attributes();
        // The text must be exactly "1": a missing version, or "1.0", is refused as Unsupported
        // before the other root attributes are looked at.
        if (a.value(QStringLiteral("version")) != QLatin1StringView("1"))
            throw ReportTemplateError(ReportTemplateError::Kind::Unsupported, path_, line(), column(),
                                      QStringLiteral("versão ") + a.value(QStringLiteral("version")).toString());
        allow({"version", "name"});
        name_ = a.value(QStringLiteral("name")).toString();

        // The handlers take the elements in file order and may run more than once: several data
        // blocks are kept, while a second page element overwrites the values of the first.
        while (next()) {
            const QStringView n = xml_.name();
            if (n == QLatin1StringView("page"))
                page();
            else if (n == QLatin1StringView("defaults"))
                defaults();
            else if (n == QLatin1StringView("options"))
                options();
            else if (n == QLatin1StringView("band"))
                band(-1);
            else if (n == QLatin1StringView("data"))
                data();
            else
                invalid(QStringLiteral("elemento desconhecido ") + n.toString());
        }
        if (xml_.hasError())
            throw ReportTemplateError(ReportTemplateError::Kind::Invalid, path_, line(), column(), xml_.errorString());
    }

    QString name_;

private:
    int line() const { return static_cast<int>(xml_.lineNumber()); }
    int column() const { return static_cast<int>(xml_.columnNumber()); }

    // The position is where the reader stands now. For a fault in an attribute that is the end of
    // the element's start tag, not the attribute itself.
    [[noreturn]] void invalid(const QString& detail) const
    {
        throw ReportTemplateError(ReportTemplateError::Kind::Invalid, path_, line(), column(), detail);
    }

    // The next child element of the current one; false at its end.
    bool next()
    {
        // Seeing an end tag means the current element is over, which holds only because each
        // handler has already consumed its child's end tag. A handler that returned early would
        // make its parent stop too soon.
        while (!xml_.atEnd()) {
            const auto token = xml_.readNext();
            if (token == QXmlStreamReader::StartElement)
                return true;
            if (token == QXmlStreamReader::EndElement)
                return false;
            // Indentation and line breaks between elements pass, as do comments; other text is
            // refused here because only content() reads text.
            if (token == QXmlStreamReader::Characters && !xml_.isWhitespace())
                invalid(QStringLiteral("texto fora de um item"));
        }
        if (xml_.hasError())
            invalid(xml_.errorString());
        return false;
    }

    // Ends an element that may have no children: one call to next() must reach its end tag. A
    // child element, or text that is not blank, is an error.
    void skipElement()
    {
        if (next())
            invalid(QStringLiteral("elemento inesperado ") + xml_.name().toString());
    }

    // Refuses attributes outside the list, so a misspelt name is reported instead of silently
    // leaving the default in force. A new attribute must be added to the list of its element as
    // well as read.
    void allow(std::initializer_list<const char*> names) const
    {
        for (const QXmlStreamAttribute& attr : xml_.attributes()) {
            bool known = false;
            for (const char* n : names)
                if (attr.name() == QLatin1StringView(n))
                    known = true;
            if (!known)
                invalid(QStringLiteral("atributo desconhecido ") + attr.name().toString());
        }
    }

    // Tells an absent attribute from an empty one. The fallbacks below apply to absent ones only:
    // bold="" is an error, not the default.
    bool has(const char* name) const { return xml_.attributes().hasAttribute(QLatin1StringView(name)); }
    QString text(const char* name, const QString& fallback = QString()) const
    {
        return has(name) ? xml_.attributes().value(QLatin1StringView(name)).toString() : fallback;
    }

    // Reads a number that is not negative: "-1" and "5mm" are both errors. The fallback is
    // returned without this check.
    double number(const char* name, double fallback) const
    {
        if (!has(name))
            return fallback;
        bool ok = false;
        const double v = text(name).toDouble(&ok);
        if (!ok || v < 0)
            invalid(QStringLiteral("número inválido em ") + QLatin1StringView(name));
        return v;
    }

    bool flag(const char* name, bool fallback) const
    {
        if (!has(name))
            return fallback;
        // Lower-cased first, so "TRUE" is accepted too, unlike the words of choice(), which must
        // match exactly.
        const QString v = text(name).toLower();
        if (v == QLatin1String("1") || v == QLatin1String("true"))
            return true;
        if (v == QLatin1String("0") || v == QLatin1String("false"))
            return false;
        invalid(QStringLiteral("valor inválido em ") + QLatin1StringView(name));
    }

    // Maps a word to its number through a table whose length N is deduced from the array. Case
    // counts, so size="a4" is an error.
    template <size_t N>
    int choice(const char* name, const std::pair<const char*, int> (&options)[N], int fallback) const
    {
        if (!has(name))
            return fallback;
        const QString v = text(name);
        for (const auto& [word, value] : options)
            if (v == QLatin1StringView(word))
                return value;
        invalid(QStringLiteral("valor inválido em ") + QLatin1StringView(name));
    }

    // Null means the attribute is absent, and callers test for it before use. A syntax error in
    // the expression becomes an Invalid error with the position in the file.
    std::shared_ptr<ReportExpression> expression(const char* name) const
    {
        if (!has(name))
            return nullptr;
        try {
            return ReportExpression::parse(text(name));
        } catch (const ReportSyntaxError& e) {
            invalid(e.text());
        }
    }

    // Joins the listed sides as bits: "left, bottom" gives 1 | 8 = 9. Spaces around a name and
    // empty entries are ignored, and an absent attribute gives 0, no frame.
    int frame(const char* name) const
    {
        if (!has(name))
            return 0;
        int sides = 0;
        for (const QString& side : text(name).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString s = side.trimmed();
            if (s == QLatin1String("all"))
                sides |= FrameAll;
            else if (s == QLatin1String("left"))
                sides |= FrameLeft;
            else if (s == QLatin1String("top"))
                sides |= FrameTop;
            else if (s == QLatin1String("right"))
                sides |= FrameRight;
            else if (s == QLatin1String("bottom"))
                sides |= FrameBottom;
            else
                invalid(QStringLiteral("lado de moldura desconhecido ") + s);
        }
        return sides;
    }

    void page()
    {
        allow({"size", "orientation", "margins", "margin-left", "margin-top", "margin-right", "margin-bottom"});
        static const std::pair<const char*, int> sizes[] = {{"A4", 0}, {"Letter", 1}};
        static const std::pair<const char*, int> orientations[] = {{"portrait", 0}, {"landscape", 1}};
        t_.letter = choice("size", sizes, 0) == 1;
        t_.landscape = choice("orientation", orientations, 0) == 1;
        // margins is the fallback for the four sides: margins="5" with margin-left="20" gives 20
        // on the left and 5 on the others. Without either, a side is 10 mm.
        const double all = number("margins", 10);
        t_.marginLeft = number("margin-left", all);
        t_.marginTop = number("margin-top", all);
        t_.marginRight = number("margin-right", all);
        t_.marginBottom = number("margin-bottom", all);
        skipElement();
    }

    // Changes the font that later text items start from. What the element does not name stays as
    // it was, so a second defaults element adds to the first, and items already read keep their
    // font.
    void defaults()
    {
        allow({"font-family", "font-size", "bold"});
        font_.family = text("font-family", font_.family);
        font_.size = number("font-size", font_.size);
        font_.bold = flag("bold", font_.bold);
        skipElement();
    }

    void options()
    {
        allow({"print-if-empty"});
        t_.printIfEmpty = flag("print-if-empty", true);
        skipElement();
    }

    // Reads one data block and its bands. The block's own attributes are all checked before its
    // first band is read.
    void data()
    {
        allow({"dataset", "group-by", "columns"});
        ReportBlock block;
        block.dataset = text("dataset");
        if (block.dataset.isEmpty())
            invalid(QStringLiteral("data sem dataset"));
        block.groupBy = expression("group-by");
        const double columns = number("columns", 1);
        // The range is tested first, so the cast to int always has a value it can hold. The last
        // test refuses fractions: 2.5 becomes 2 and differs.
        if (columns < 1 || columns > 50 || columns != static_cast<int>(columns))
            invalid(QStringLiteral("número de colunas inválido"));
        block.columns = static_cast<int>(columns);
        const int index = static_cast<int>(t_.blocks.size());
        // Stored before its bands are read, because band() writes their indexes into
        // t_.blocks[index] and not into this local copy.
        t_.blocks.push_back(block);
        while (next()) {
            if (xml_.name() != QLatin1StringView("band"))
                invalid(QStringLiteral("elemento desconhecido ") + xml_.name().toString());
            band(index);
        }
        // Looks at the stored block, which holds the indexes band() filled in. It is still the
        // last one, as a data element cannot contain another.
        ReportBlock& b = t_.blocks.back();
        if (b.row < 0)
            invalid(QStringLiteral("data sem banda row"));
        // A group band needs group-by to know when the group changes. The reverse is allowed:
        // group-by with no group bands.
        if ((b.groupHeader >= 0 || b.groupFooter >= 0) && !b.groupBy)
            invalid(QStringLiteral("grupo sem group-by"));
    }

    // Reads a band and its items. block is the index of the data block around it, or -1 at the top
    // level.
    void band(int block)
    {
        allow({"kind", "height", "frame", "pen", "visible-if"});
        // Two tables keep the levels apart: kind="row" at the top level is an invalid value, so
        // the switch below never indexes blocks with -1.
        static const std::pair<const char*, int> topKinds[] = {
            {"title", int(ReportBandKind::Title)},           {"page-header", int(ReportBandKind::PageHeader)},
            {"column-header", int(ReportBandKind::ColumnHeader)}, {"summary", int(ReportBandKind::Summary)},
            {"page-footer", int(ReportBandKind::PageFooter)}};
        static const std::pair<const char*, int> blockKinds[] = {
            {"header", int(ReportBandKind::Header)},           {"group-header", int(ReportBandKind::GroupHeader)},
            {"row", int(ReportBandKind::Row)},                 {"group-footer", int(ReportBandKind::GroupFooter)},
            {"footer", int(ReportBandKind::Footer)}};
        // Checked here because choice() would otherwise return its fallback 0 for a missing kind,
        // which is a real band kind.
        if (!has("kind"))
            invalid(QStringLiteral("banda sem kind"));
        ReportBand b;
        b.kind = static_cast<ReportBandKind>(block < 0 ? choice("kind", topKinds, 0) : choice("kind", blockKinds, 0));
        if (!has("height"))
            invalid(QStringLiteral("banda sem height"));
        b.height = number("height", 0);
        b.frame = frame("frame");
        b.penWidth = number("pen", 0.2);
        b.visibleIf = expression("visible-if");
        b.block = block;
        b.fileLine = line();
        // The place this band will have once pushed at the end. It stays right because the items
        // go into b and nothing else is added to t_.bands meanwhile: with two bands stored, this
        // one gets 2.
        const int index = static_cast<int>(t_.bands.size());
        // Points at the template's or block's field for this kind. Nothing is added to t_.blocks
        // while it is in use, so the pointer stays valid.
        int* slot = nullptr;
        switch (b.kind) {
        case ReportBandKind::Title: slot = &t_.title; break;
        case ReportBandKind::PageHeader: slot = &t_.pageHeader; break;
        case ReportBandKind::ColumnHeader: slot = &t_.columnHeader; break;
        case ReportBandKind::Summary: slot = &t_.summary; break;
        case ReportBandKind::PageFooter: slot = &t_.pageFooter; break;
        case ReportBandKind::Header: slot = &t_.blocks[size_t(block)].header; break;
        case ReportBandKind::GroupHeader: slot = &t_.blocks[size_t(block)].groupHeader; break;
        case ReportBandKind::Row: slot = &t_.blocks[size_t(block)].row; break;
        case ReportBandKind::GroupFooter: slot = &t_.blocks[size_t(block)].groupFooter; break;
        case ReportBandKind::Footer: slot = &t_.blocks[size_t(block)].footer; break;
        }
        // One band of each kind at the top level, and one of each kind per data block. A slot that
        // is already set means the kind was repeated.
        if (*slot >= 0)
            invalid(QStringLiteral("banda repetida ") + text("kind"));
        *slot = index;
        // The flag is raised by the band's own condition, by a text or barcode part, or by an
        // item's condition, since a hidden or shown item can depend on the page count as well.
        if (b.visibleIf && b.visibleIf->usesPages())
            b.printsPageCount = true;

        while (next()) {
            // Needs this-> because the new variable hides the method of the same name.
            ReportItem item = this->item(b.height);
            for (const ReportTextPart& p : item.parts)
                if (p.expression && p.expression->usesPages())
                    b.printsPageCount = true;
            if (item.visibleIf && item.visibleIf->usesPages())
                b.printsPageCount = true;
            b.items.push_back(std::move(item));
        }
        t_.bands.push_back(std::move(b));
    }

    // Reads one item, leaving the reader on its end tag. bandHeight is needed for the default
    // height, so the band's height must be known before its items are read.
    ReportItem item(double bandHeight)
    {
        ReportItem it;
        it.fileLine = line();
        const QStringView n = xml_.name();
        if (n == QLatin1StringView("text"))
            it.kind = ReportItem::Kind::Text;
        else if (n == QLatin1StringView("rect"))
            it.kind = ReportItem::Kind::Rect;
        else if (n == QLatin1StringView("line"))
            it.kind = ReportItem::Kind::Line;
        else if (n == QLatin1StringView("image"))
            it.kind = ReportItem::Kind::Image;
        else if (n == QLatin1StringView("barcode"))
            it.kind = ReportItem::Kind::Barcode;
        else
            invalid(QStringLiteral("item desconhecido ") + n.toString());

        // The accepted attributes depend on the kind, so one that would have no effect, such as
        // wrap on a rect, is an error.
        switch (it.kind) {
        case ReportItem::Kind::Text:
            allow({"x", "y", "w", "h", "align", "valign", "font-family", "font-size", "bold", "italic", "underline",
                   "format", "wrap", "fit", "frame", "pen", "visible-if"});
            break;
        case ReportItem::Kind::Rect:
        case ReportItem::Kind::Line:
            allow({"x", "y", "w", "h", "pen", "visible-if"});
            break;
        case ReportItem::Kind::Image:
            allow({"x", "y", "w", "h", "src", "keep-aspect", "visible-if"});
            break;
        case ReportItem::Kind::Barcode:
            allow({"x", "y", "w", "h", "type", "visible-if"});
            break;
        }
        // Without w an item runs from x to the right margin: on portrait A4 with margins of 10 the
        // content is 210 - 10 - 10 = 190 wide, so x="25" gives w = 165. An x beyond the margin
        // gives 0, not a negative width.
        const double contentWidth = t_.pageWidth() - t_.marginLeft - t_.marginRight;
        it.x = number("x", 0);
        it.y = number("y", 0);
        it.w = number("w", qMax(0.0, contentWidth - it.x));
        // Other items default to the rest of the band: height 5 and y="1" give 4. A line defaults
        // to 0, which makes it horizontal.
        it.h = number("h", it.kind == ReportItem::Kind::Line ? 0 : qMax(0.0, bandHeight - it.y));
        it.penWidth = number("pen", 0.2);
        it.visibleIf = expression("visible-if");
        // A rect takes no frame attribute and is drawn as a frame with all four sides.
        if (it.kind == ReportItem::Kind::Rect)
            it.frame = FrameAll;

        if (it.kind == ReportItem::Kind::Image) {
            it.source = text("src");
            it.keepAspect = flag("keep-aspect", true);
            // Accepts a relative path with forward slashes. The path is split so that ".." is
            // refused as a whole step: "img/../a.png" fails, while "img/a..b.png" passes.
            if (it.source.isEmpty() || it.source.startsWith(QLatin1Char('/')) || it.source.contains(QLatin1Char('\\'))
                || it.source.split(QLatin1Char('/')).contains(QStringLiteral("..")))
                invalid(QStringLiteral("imagem fora da pasta de instalação"));
        }
        // type is read before content(), which moves the reader past the start tag. An absent type
        // is looked up as an empty name.
        if (it.kind == ReportItem::Kind::Barcode) {
            const std::optional<BarcodeType> type = barcodeTypeFromName(text("type"));
            if (!type)
                invalid(QStringLiteral("tipo de código de barras desconhecido ") + text("type"));
            it.barcodeType = *type;
            content(it);
            return it;
        }
        if (it.kind != ReportItem::Kind::Text) {
            skipElement();
            return it;
        }

        static const std::pair<const char*, int> aligns[] = {
            {"left", Qt::AlignLeft}, {"center", Qt::AlignHCenter}, {"right", Qt::AlignRight}};
        static const std::pair<const char*, int> valigns[] = {
            {"top", Qt::AlignTop}, {"center", Qt::AlignVCenter}, {"bottom", Qt::AlignBottom}};
        // One horizontal and one vertical flag are joined. The defaults differ from each other:
        // left, but centred vertically.
        it.align = choice("align", aligns, Qt::AlignLeft) | choice("valign", valigns, Qt::AlignVCenter);
        // Family, size and bold fall back to the current defaults. Italic and underline cannot be
        // set there, so they start as false for each item.
        it.font = font_;
        it.font.family = text("font-family", font_.family);
        it.font.size = number("font-size", font_.size);
        it.font.bold = flag("bold", font_.bold);
        it.font.italic = flag("italic", false);
        it.font.underline = flag("underline", false);
        it.format = text("format");
        it.wrap = flag("wrap", false);
        it.fit = flag("fit", false);
        it.frame = frame("frame");
        // Must come last, as it moves the reader to the end tag, where the attributes above can no
        // longer be read.
        content(it);
        return it;
    }

    // The literal text and [expr] parts of a text or barcode item.
    void content(ReportItem& it)
    {
        // Kept before reading, because readElementText() leaves the reader at the end tag and an
        // error in a long text would point there.
        const int l = line(), c = column();
        // Returns the text with XML entities already decoded, so parts() sees the plain
        // characters. An element inside the text is an error.
        const QString content = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (xml_.hasError())
            invalid(xml_.errorString());
        try {
            it.parts = parts(content);
        } catch (const ReportSyntaxError& e) {
            throw ReportTemplateError(ReportTemplateError::Kind::Invalid, path_, l, c, e.text());
        }
    }

    // Splits a text into literals and expressions, in order: "Página [Page] de [Pages]" gives
    // "Página ", Page, " de ", Pages. A "]" outside an expression is literal, so "[[x]" prints as
    // "[x]". An empty text gives no parts.
    static std::vector<ReportTextPart> parts(const QString& s)
    {
        std::vector<ReportTextPart> out;
        QString literal;
        qsizetype i = 0;
        while (i < s.size()) {
            if (s[i] == QLatin1Char('[')) {
                if (i + 1 < s.size() && s[i + 1] == QLatin1Char('[')) {
                    literal += QLatin1Char('[');
                    i += 2;
                    continue;
                }
                // The expression runs to the first ']' outside quotes.
                qsizetype j = i + 1;
                // The quote character now open, or null. Only the same character closes it, so a
                // "]" or the other kind of quote inside it belongs to the expression.
                QChar quote;
                while (j < s.size() && (s[j] != QLatin1Char(']') || !quote.isNull())) {
                    if (quote.isNull() && (s[j] == QLatin1Char('\'') || s[j] == QLatin1Char('"')))
                        quote = s[j];
                    else if (s[j] == quote)
                        quote = QChar();
                    ++j;
                }
                // The end was reached without a closing bracket, which also happens when a quote
                // is left open. content() turns this into an Invalid error.
                if (j >= s.size())
                    throw ReportSyntaxError(QStringLiteral("falta \"]\" em ") + s);
                if (!literal.isEmpty()) {
                    out.push_back({literal, nullptr});
                    literal.clear();
                }
                // Takes what lies between the brackets: in "a[bc]d", i is 1 and j is 4, so mid(2,
                // 2) is "bc" and reading goes on at 5.
                out.push_back({QString(), ReportExpression::parse(s.mid(i + 1, j - i - 1))});
                i = j + 1;
                continue;
            }
            literal += s[i++];
        }
        // Text after the last expression, or the whole text when there is none.
        if (!literal.isEmpty())
            out.push_back({literal, nullptr});
        return out;
    }

    // A reference, not a copy: the bytes must outlive the loader, as they do in parse().
    const QByteArray& content_;
    QXmlStreamReader xml_;
    QString path_;
    ReportTemplate& t_;
    // The font text items start from, changed by defaults elements as they are read.
    ReportFont font_{QStringLiteral("Liberation Sans"), 9, false, false, false};
};

} // namespace

ReportTemplate ReportTemplate::load(const QString& path)
{
    QFile file(path);
    // Any failure to open counts as Missing, including a file that exists but may not be read; the
    // system's reason goes into detail.
    if (!file.open(QIODevice::ReadOnly))
        throw ReportTemplateError(ReportTemplateError::Kind::Missing, path, 0, 0, file.errorString());
    return parse(file.readAll(), path);
}

// Works on bytes alone and does not open the path, which serves for messages and for the name. If
// run() throws, the partly filled template is dropped.
ReportTemplate ReportTemplate::parse(const QByteArray& content, const QString& path)
{
    ReportTemplate t;
    t.path_ = path;
    Loader loader(content, path, t);
    loader.run();
    // Without a name in the file, the file name less its last suffix is used: "RelMarcas.xml"
    // gives "RelMarcas".
    t.name_ = loader.name_.isEmpty() ? QFileInfo(path).completeBaseName() : loader.name_;
    return t;
}

QString ReportTemplate::fileName() const
{
    return QFileInfo(path_).fileName();
}

// Landscape swaps the two sides, so A4 is 297 wide and 210 high. The loader also calls this while
// reading, for default item widths.
double ReportTemplate::pageWidth() const
{
    const double w = letter ? 215.9 : 210.0, h = letter ? 279.4 : 297.0;
    return landscape ? h : w;
}

double ReportTemplate::pageHeight() const
{
    const double w = letter ? 215.9 : 210.0, h = letter ? 279.4 : 297.0;
    return landscape ? w : h;
}

// Visits the group expressions of the blocks first, then for each band its condition and those of
// its items and text parts. Absent expressions are skipped, so visit gets a real one each time. A
// new expression member must be added here, or fields() and datasets() will miss it.
void ReportTemplate::forEachExpression(const std::function<void(const ReportExpression&)>& visit) const
{
    auto one = [&](const std::shared_ptr<ReportExpression>& e) {
        if (e)
            visit(*e);
    };
    for (const ReportBlock& b : blocks)
        one(b.groupBy);
    for (const ReportBand& band : bands) {
        one(band.visibleIf);
        for (const ReportItem& it : band.items) {
            one(it.visibleIf);
            for (const ReportTextPart& p : it.parts)
                one(p.expression);
        }
    }
}

std::vector<ReportFieldRef> ReportTemplate::fields() const
{
    std::vector<ReportFieldRef> out;
    forEachExpression([&](const ReportExpression& e) { e.collectFields(out); });
    return out;
}

// Block datasets come first, then those named in expressions. Each name is listed once, at its
// first appearance; names differing in case count as different.
QStringList ReportTemplate::datasets() const
{
    std::vector<QString> names;
    for (const ReportBlock& b : blocks)
        names.push_back(b.dataset);
    forEachExpression([&](const ReportExpression& e) { e.collectDatasets(names); });
    QStringList out;
    for (const QString& n : names)
        if (!out.contains(n))
            out << n;
    return out;
}

} // namespace Kordane
