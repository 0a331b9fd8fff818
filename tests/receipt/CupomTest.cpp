/*
 * Checks the receipt that MontaCupom builds as a list of lines and ImprimeCupom sends to the memo
 * and printer. The layout tests compare whole receipts. The later ones change one field or width
 * of the same sample header and sale and look at single lines by index, so a line added to the
 * layout moves the indexes they rely on. Only the settings test goes through ImprimeCupom, with a
 * fixed clock, a recording printer and an ini file in a temporary folder.
 */
#include "untImpressao.h"

#include "Clock.h"
#include "IniFile.h"
#include "NumberFormat.h"
#include "RecordingPrinter.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The text must be a valid decimal with a comma, such as "1,99": the parsed result is dereferenced
// without a check.
Money m(const char* text) { return *parseDecimalBr(QString::fromUtf8(text)); }

// The sample values exercise the formatting: sale number "57" has to come out as 000057, the bare
// CNPJ digits get their punctuation, and the empty CPF still leaves a "CPF: " line.
CupomCabecalho cabecalho() {
    CupomCabecalho c;
    c.fantasia = "MERCADO BOM";
    c.telefone = "1133334444";
    c.cnpj = "12345678000195";
    c.endereco = "RUA A, 10";
    c.numeroVenda = "57";
    c.cliente = "CONSUMIDOR FINAL";
    c.cpf = "";
    c.formaPagamento = "DINHEIRO";
    return c;
}

// The amounts are texts that the receipt formats again: "1234,5" must print as 1.234,50. Payment
// condition "1" is the one that brings the "DINHEIRO:" line with the amount received; the edge
// test shows "01" leaving it out.
CupomVenda venda() {
    CupomVenda v;
    v.subTotal = "5,97";
    v.desconto = "1234,5";
    v.adicional = "0,00";
    v.recebido = "10,00";
    v.condPagto = "1";
    v.troco = "4,03";
    v.total = "5,97";
    v.mensagem = "VOLTE SEMPRE";
    v.itens = {{"CAFE TORRADO", m("3"), m("1,99"), m("5,97")}};
    return v;
}

// Hour, minute and second have one digit each, so a missing leading zero in 09:05:07 would show.
const QDateTime kAgora(QDate(2026, 12, 21), QTime(9, 5, 7));

TEST(Cupom, FortyColumnsLayout) {
    const QStringList l = MontaCupom(40, cabecalho(), venda(), kAgora);
    const QString traco(40, u'-');
    // Centred lines carry only leading spaces, half of the free width rounded down: "MERCADO BOM"
    // has 11 characters, so (40 - 11) / 2 gives 14. The item's figures take 21 characters and end
    // at the right edge after 19 spaces.
    const QStringList expected{
        "              MERCADO BOM",
        "            Tel: 1133334444",
        "        CNPJ: 12.345.678/0001-95",
        "               RUA A, 10",
        "21/12/2026, 09:05:07   DOC.000057",
        traco,
        "      COMPROVANTE SEM VALOR FISCAL",
        traco,
        "CLIENTE: CONSUMIDOR FINAL",
        "CPF: ",
        "FORMA DE PGTO: DINHEIRO",
        traco,
        "PRODUTO      \t    QTD  X  VL.UNIT  TOTAL",
        traco,
        "CAFE TORRADO",
        QString(19, u' ') + "3,000  X  1,99   5,97",
        traco,
        "TOTAL CUPOM:   R$                   5,97",
        "DESCONTO:      R$               1.234,50",
        "ACRÉSCIMO:     R$                   0,00",
        "DINHEIRO:      R$                  10,00",
        "VALOR TROCO:   R$                   4,03",
        "TOTAL A PAGAR: R$                   5,97",
        traco,
        "              VOLTE SEMPRE",
        traco,
        "",
        "",
    };
    EXPECT_EQ(l, expected);
}

TEST(Cupom, FortyEightColumnsLayout) {
    const QStringList l = MontaCupom(48, cabecalho(), venda(), kAgora);
    const QString traco(48, u'-');
    // A pair: the 18-character label, then the amount at the right edge of 48.
    auto par = [](const char* label, const char* amount) {
        // The amount fills the 30 columns left after the label: "5,97" gets 26 spaces before it.
        // qstrlen counts bytes, which is right for the plain ASCII amounts; the label goes through
        // fromUtf8 because the É of "ACRÉSCIMO" is two bytes but one column.
        return QString::fromUtf8(label) + QString(30 - static_cast<int>(qstrlen(amount)), u' ') + amount;
    };
    const QStringList expected{
        QString(18, u' ') + "MERCADO BOM",
        QString(16, u' ') + "Tel: 1133334444",
        QString(12, u' ') + "CNPJ: 12.345.678/0001-95",
        QString(19, u' ') + "RUA A, 10",
        "21/12/2026, 09:05:07   DOC.000057",
        traco,
        QString(10, u' ') + "COMPROVANTE SEM VALOR FISCAL",
        traco,
        "CLIENTE: CONSUMIDOR FINAL",
        "CPF: ",
        "FORMA DE PGTO: DINHEIRO",
        traco,
        "PRODUTO      \t    QTD  X  VL.UNIT  TOTAL",
        traco,
        "CAFE TORRADO",
        QString(27, u' ') + "3,000  X  1,99   5,97",
        traco,
        par("TOTAL CUPOM:   R$ ", "5,97"),
        par("DESCONTO:      R$ ", "1.234,50"),
        par("ACRÉSCIMO:     R$ ", "0,00"),
        par("DINHEIRO:      R$ ", "10,00"),
        par("VALOR TROCO:   R$ ", "4,03"),
        par("TOTAL A PAGAR: R$ ", "5,97"),
        traco,
        QString(18, u' ') + "VOLTE SEMPRE",
        traco,
        "",
        "",
    };
    EXPECT_EQ(l, expected);
    for (int i : {17, 18, 19, 20, 21, 22})
        EXPECT_EQ(l[i].size(), 48) << i;
}

TEST(Cupom, WidthDecidesTheShortFormsAndThePairs) {
    // The widths 35 and 36 lie on either side of the change from short to long forms. A pair is
    // two halves of W / 2 rounded down, so an odd width loses a column: 45 gives 22 + 22 = 44, and
    // 29 gives 14 + 14 = 28.
    struct Case {
        int W;
        bool longForms;
        int pairWidth;
    } cases[] = {{35, false, 34}, {36, true, 36}, {45, true, 44}, {29, false, 28}};
    for (const Case& c : cases) {
        const QStringList l = MontaCupom(c.W, cabecalho(), venda(), kAgora);
        // The short form leaves out the time and has one space less before "DOC.".
        EXPECT_EQ(l[4], c.longForms ? "21/12/2026, 09:05:07   DOC.000057" : "21/12/2026  DOC.000057") << c.W;
        // The tab occurs only in the long column heading, so it tells the two headings apart.
        EXPECT_EQ(l[12].contains(u'\t'), c.longForms) << c.W;
        EXPECT_EQ(l[17].size(), c.pairWidth) << c.W;
    }
    // At 29 columns the 18-character label is cut to 14.
    EXPECT_EQ(MontaCupom(29, cabecalho(), venda(), kAgora)[17].left(14), "TOTAL CUPOM:  ");
}

TEST(Cupom, EdgesOfTheContent) {
    CupomCabecalho c = cabecalho();
    CupomVenda v = venda();
    // Seven digits are more than the six the number is padded to; it must stay whole, not be cut.
    c.numeroVenda = "9876543";
    // One character wider than the receipt: a centred text that does not fit leaves an empty line,
    // whereas the product name below is cut to the width.
    c.fantasia = QString(41, u'X');
    v.condPagto = "01";
    v.itens = {{QString(50, u'P'), m("1"), m("2"), m("2")}};
    QStringList l = MontaCupom(40, c, v, kAgora);
    EXPECT_TRUE(l[4].endsWith("DOC.9876543"));
    EXPECT_EQ(l[0], "");
    EXPECT_EQ(l[14], QString(40, u'P'));
    EXPECT_EQ(l[15].size(), 40);
    // The colon matters: "FORMA DE PGTO: DINHEIRO" is still on the receipt, and only the line with
    // the amount received must be gone. The change line stays.
    EXPECT_FALSE(l.join('\n').contains("DINHEIRO:"));
    EXPECT_TRUE(l.join('\n').contains("VALOR TROCO:"));

    // Without items the two lines of the sample item vanish, so the first total moves from index
    // 17 to 15.
    v.itens.clear();
    l = MontaCupom(40, c, v, kAgora);
    EXPECT_EQ(l[13], l[14]); // the header's dashes straight after the other dashes
    EXPECT_TRUE(l[15].startsWith("TOTAL CUPOM:"));

    // The note in pieces of W; a last single character (the closing line feed) is left out.
    c.observacao = QString(40, u'a') + QString(40, u'b') + "\n";
    l = MontaCupom(40, c, v, kAgora);
    EXPECT_EQ(l.mid(l.size() - 2), (QStringList{QString(40, u'a'), QString(40, u'b')}));
    // A note of one character is itself a last single piece, whatever the character is, so nothing
    // is added and the receipt ends with its usual blank line.
    c.observacao = "x";
    EXPECT_EQ(MontaCupom(40, c, v, kAgora).last(), "");

    // An amount that is not a number stops the receipt with an exception; no line is printed with
    // a wrong value.
    v.desconto = "abc";
    EXPECT_THROW(MontaCupom(40, c, v, kAgora), std::invalid_argument);
}

TEST(Cupom, SettingsChooseTheOutput) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("Cofiguracao.ini");
    const FixedClock fixed(kAgora);
    // ImprimeCupom takes no time argument, unlike MontaCupom, so the time has to come from the
    // replaced clock.
    setClock(&fixed);
    // Has to exist before the first ImprimeCupom, since it puts itself in the printer's place when
    // constructed.
    RecordingPrinter printer;
    QPlainTextEdit memo;

    // The output mode lasts for the whole run: start from "no printing".
    IniFile(ini).writeInteger("Cupom", "TipoCupo", 0);
    ImprimeCupom(40, cabecalho(), venda(), ini, &memo);
    QFile::remove(ini);

    // No file: 40 columns, nothing printed, the memo holds the receipt.
    QStringList l = ImprimeCupom(40, cabecalho(), venda(), ini, &memo);
    EXPECT_EQ(l[5].size(), 40);
    EXPECT_TRUE(printer.prints.empty());
    EXPECT_EQ(memo.toPlainText(), l.join('\n'));

    IniFile(ini).writeInteger("Cupom", "TipoCupo", 1);
    // The file's column count wins over the argument: 40 is passed below, yet the dashes must be
    // 32 long.
    IniFile(ini).writeInteger("Cupom", "colunas", 32);
    IniFile(ini).writeInteger("Cupom", "Fonte", 9);
    IniFile(ini).writeInteger("Cupom", "MargemSuperior", 30);
    l = ImprimeCupom(40, cabecalho(), venda(), ini, &memo);
    ASSERT_EQ(printer.prints.size(), 1u);
    EXPECT_TRUE(printer.prints[0].canvas);
    EXPECT_EQ(printer.prints[0].lines, l);
    EXPECT_EQ(printer.prints[0].layout.fontSize, 9);
    EXPECT_EQ(printer.prints[0].layout.topMargin, 30);
    EXPECT_EQ(l[5].size(), 32);

    // Mode 2 prints as plain text, where mode 1 drew on the canvas.
    IniFile(ini).writeString("Cupom", "TipoCupo", "2");
    ImprimeCupom(40, cabecalho(), venda(), ini, &memo);
    ASSERT_EQ(printer.prints.size(), 2u);
    EXPECT_FALSE(printer.prints[1].canvas);

    // Not a number: the previous receipt's mode again.
    IniFile(ini).writeString("Cupom", "TipoCupo", "x");
    ImprimeCupom(40, cabecalho(), venda(), ini, &memo);
    ASSERT_EQ(printer.prints.size(), 3u);
    EXPECT_FALSE(printer.prints[2].canvas);

    // A number that is neither 1 nor 2 prints nothing, so the count stays at 3.
    IniFile(ini).writeInteger("Cupom", "TipoCupo", 3);
    ImprimeCupom(40, cabecalho(), venda(), ini, &memo);
    EXPECT_EQ(printer.prints.size(), 3u);

    // A printer that fails throws to the caller, after the memo holds the receipt.
    IniFile(ini).writeInteger("Cupom", "TipoCupo", 1);
    printer.fail = true;
    // Emptied first, so that any text found after the exception was put there by the failing call.
    memo.clear();
    EXPECT_THROW(ImprimeCupom(40, cabecalho(), venda(), ini, &memo), std::runtime_error);
    EXPECT_FALSE(memo.toPlainText().isEmpty());
    setClock(nullptr);
}

} // namespace

namespace {

TEST(Cupom, EachLineTotalIsTheOneTheSaleCharged) {
    // The cart charges quantity x price rounded once to the cent; the receipt prints
    // that amount, whatever a second rounding of the four-decimal product would give.
    struct Case {
        const char* qtd;
        const char* preco;
        const char* cobrado; // what the cart charged and the sale stored
        const char* linha;
    };
    // In the first case 1,005 x 4,99 is 5,01495, which is 5,01 when rounded once. Rounded to
    // 5,0150 first and then to cents it would become 5,02. The second case would likewise turn
    // 0,00499 into 0,01. The last one checks the thousands dots.
    const Case cases[] = {
        {"1,005", "4,99", "5,01", "1,005  X  4,99   5,01"},
        {"0,001", "4,99", "0,00", "0,001  X  4,99   0,00"},
        {"2,5", "0,33", "0,83", "2,500  X  0,33   0,83"},
        {"1,333", "0,75", "1,00", "1,333  X  0,75   1,00"},
        {"1250", "3,2", "4000", "1.250,000  X  3,20   4.000,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qtd);
        CupomVenda v = venda();
        v.itens = {{"ITEM", m(c.qtd), m(c.preco), m(c.cobrado)}};
        const QStringList l = MontaCupom(40, cabecalho(), v, kAgora);
        // Index 15 is the line of figures under the item's name. It is filled from the left to 40
        // columns: 21 characters get 19 spaces, the 29 of the last case get 11.
        EXPECT_EQ(l[15], QString(40 - static_cast<int>(QString::fromUtf8(c.linha).size()), u' ') + QString::fromUtf8(c.linha));
    }
}

} // namespace
