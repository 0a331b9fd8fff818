// The back office's copies of a stored sale's receipt: their lines, the settings they
// read, cupom.txt, the printer, and the output of the second copy.
#include "BackofficeTestSupport.h"
#include "Clock.h"
#include "CupomRetaguarda.h"
#include "IniFile.h"
#include "RecordingPrinter.h"
#include "SaidaCupom.h"
#include "ScriptedMessageBoxes.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

// The literal must be a number parseDecimalBr accepts, with a comma before the decimals, because
// the result is dereferenced without a check.
Money m(const char* texto) { return *parseDecimalBr(QString::fromLatin1(texto)); }

// The CNPJ is given as fourteen bare digits; the expected receipts show it punctuated as
// 12.345.678/0001-95, so they also prove the formatting done by the builders.
EmpresaDoCupom empresa() {
    return {QStringLiteral("LOJA EXEMPLO"), QStringLiteral("(11)3333-4444"), QStringLiteral("12345678000195"),
            QStringLiteral("RUA DAS FLORES 100"), QStringLiteral("VOLTE SEMPRE")};
}

// A cash sale with change, three lines: 2 x 3,50, 3 for 10,00 (3,33 each) and a name
// longer than any receipt line.
VendaDoCupom venda() {
    // The three line amounts add up to 1251,50 while the total is 1264,50, so the expected texts
    // show that the printed total comes from the sale and is not summed from its lines.
    VendaDoCupom v;
    v.numero = 57;
    v.data = QDate(2026, 12, 21);
    v.hora = QTime(14, 3, 55);
    // Code 1 is what brings out the cash line; the name of the payment form further down does not
    // decide it.
    v.codFpgto = 1;
    v.cliente = QStringLiteral("ANA SILVA");
    v.cpf = QStringLiteral("123.456.789-09");
    v.formaPagamento = QStringLiteral("DINHEIRO");
    v.total = m("1264,5");
    v.desconto = m("2,5");
    // The cash received is not a field of its own: the receipt works it out as total plus change,
    // 1264,50 + 35,50 = 1.300,00.
    v.troco = m("35,5");
    // Each entry is name, quantity and line amount. The unit price is derived from the last two: 7
    // / 2 = 3,50, 10 / 3 = 3,33 and 1234,50 / 1,5 = 823,00.
    v.itens = {{QStringLiteral("CAFE 500G"), m("2"), m("7")},
               {QStringLiteral("ACUCAR 1KG"), m("3"), m("10")},
               {QStringLiteral("OLEO DE SOJA REFINADO TIPO 1 GARRAFA 900 ML"), m("1,5"), m("1234,5")}};
    return v;
}

// A receipt as it reads, one line per text line; <TAB> stands for the tab.
QStringList recibo(const char* texto) {
    // Read as UTF-8 because the expected texts contain the accented ACRÉSCIMO.
    QString t = QString::fromUtf8(texto);
    t.replace(QStringLiteral("<TAB>"), QStringLiteral("\t"));
    // Empty parts are kept by the split, so the blank lines that feed the paper at the end of a
    // receipt take part in the comparison.
    QStringList l = t.split(u'\n');
    l.removeFirst(); // the line break after the opening quote
    l.removeLast();  // the one before the closing quote
    return l;
}

// Centred lines get half of the spare width in front: LOJA EXEMPLO has 12 characters, so (40 - 12)
// / 2 = 14 blanks. The 43 characters of the last product name are cut to 40, and amounts end in
// column 40.
const char* const kHistorico40 = R"(
              LOJA EXEMPLO
           Tel: (11)3333-4444
        CNPJ: 12.345.678/0001-95
           RUA DAS FLORES 100
21/12/2026, 14:03:55   DOC.000057
----------------------------------------
      COMPROVANTE SEM VALOR FISCAL
----------------------------------------

CLIENTE: ANA SILVA
CPF: 123.456.789-09
FORMA DE PGTO: DINHEIRO

----------------------------------------
PRODUTO      <TAB>    QTD  X  VL.UNIT  TOTAL
----------------------------------------
CAFE 500G
                   2,000  X  3,50   7,00
ACUCAR 1KG
                  3,000  X  3,33   10,00
OLEO DE SOJA REFINADO TIPO 1 GARRAFA 900
             1,500  X  823,00   1.234,50
----------------------------------------
TOTAL CUPOM:   R$               1.264,50
DESCONTO:      R$                   2,50
ACRÉSCIMO:     R$                   0,00
DINHEIRO:      R$               1.300,00
VALOR TROCO:   R$                  35,50
TOTAL A PAGAR: R$               1.264,50
----------------------------------------
              VOLTE SEMPRE
----------------------------------------


)";

// Narrow layout: no time in the date line and no R$ in the totals, whose amounts end in column 28.
// An odd remainder is rounded down when centring, (29 - 12) / 2 = 8. The long product name is cut
// after its 29th character, which is a blank, so that trailing blank belongs to the expected text
// and must survive editing.
const char* const kHistorico29 = R"(
        LOJA EXEMPLO
     Tel: (11)3333-4444
  CNPJ: 12.345.678/0001-95
     RUA DAS FLORES 100
21/12/2026  DOC.000057
-----------------------------
COMPROVANTE SEM VALOR FISCAL
-----------------------------

CLIENTE: ANA SILVA
CPF: 123.456.789-09
FORMA DE PGTO: DINHEIRO

-----------------------------
PRODUTO QTD  X  VL.UNIT TOTAL
-----------------------------
CAFE 500G
        2,000  X  3,50   7,00
ACUCAR 1KG
       3,000  X  3,33   10,00
OLEO DE SOJA REFINADO TIPO 1 
  1,500  X  823,00   1.234,50
-----------------------------
TOTAL CUPOM:        1.264,50
DESCONTO:               2,50
ACRÉSCIMO:              0,00
DINHEIRO:           1.300,00
VALOR TROCO:           35,50
TOTAL A PAGAR:      1.264,50
-----------------------------
        VOLTE SEMPRE
-----------------------------


)";

// The credit copy: no cash line; the client's open balance to pay.
const char* const kCredito40 = R"(
              LOJA EXEMPLO
           Tel: (11)3333-4444
        CNPJ: 12.345.678/0001-95
           RUA DAS FLORES 100
21/12/2026, 14:03:55   DOC.000057
----------------------------------------
      COMPROVANTE SEM VALOR FISCAL
----------------------------------------

CLIENTE: ANA SILVA
CPF: 123.456.789-09
FORMA DE PGTO: DINHEIRO

----------------------------------------
PRODUTO      <TAB>    QTD  X  VL.UNIT  TOTAL
----------------------------------------
CAFE 500G
                   2,000  X  3,50   7,00
ACUCAR 1KG
                  3,000  X  3,33   10,00
OLEO DE SOJA REFINADO TIPO 1 GARRAFA 900
             1,500  X  823,00   1.234,50
----------------------------------------
TOTAL CUPOM:   R$               1.264,50
DESCONTO:      R$                   2,50
ACRÉSCIMO:     R$                   0,00
VALOR TROCO:   R$                  35,50
TOTAL A PAGAR: R$               2.500,00
----------------------------------------
              VOLTE SEMPRE
----------------------------------------


)";

// The sale is the same cash sale as in the history copy, so the absent DINHEIRO line depends on
// the kind of copy and not on the payment code. The amount to pay is the balance handed in by the
// caller, while TOTAL CUPOM still shows the sale's own 1.264,50.
const char* const kCredito29 = R"(
        LOJA EXEMPLO
     Tel: (11)3333-4444
  CNPJ: 12.345.678/0001-95
     RUA DAS FLORES 100
21/12/2026  DOC.000057
-----------------------------
COMPROVANTE SEM VALOR FISCAL
-----------------------------

CLIENTE: ANA SILVA
CPF: 123.456.789-09
FORMA DE PGTO: DINHEIRO

-----------------------------
PRODUTO QTD  X  VL.UNIT TOTAL
-----------------------------
CAFE 500G
        2,000  X  3,50   7,00
ACUCAR 1KG
       3,000  X  3,33   10,00
OLEO DE SOJA REFINADO TIPO 1 
  1,500  X  823,00   1.234,50
-----------------------------
TOTAL CUPOM:        1.264,50
DESCONTO:               2,50
ACRÉSCIMO:              0,00
VALOR TROCO:           35,50
TOTAL A PAGAR:      2.500,00
-----------------------------
        VOLTE SEMPRE
-----------------------------


)";

// The second copy: dated when printed, no CPF, the line totals as stored.
const char* const kSegundaVia40 = R"(
              LOJA EXEMPLO
           Tel: (11)3333-4444
        CNPJ: 12.345.678/0001-95
           RUA DAS FLORES 100
22/12/2026, 09:15:00   DOC.000057
----------------------------------------
      COMPROVANTE SEM VALOR FISCAL
----------------------------------------

CLIENTE: ANA SILVA
FORMA DE PGTO: DINHEIRO

----------------------------------------
PRODUTO<TAB> QTD  X  VL.UNIT  TOTAL
----------------------------------------
CAFE 500G
                 2,000  X  3,50     7,00
ACUCAR 1KG
                3,000  X  3,33     10,00
OLEO DE SOJA REFINADO TIPO 1 GARRAFA 900
           1,500  X  823,00     1.234,50
----------------------------------------
                TOTAL CUPOM: R$ 1.264,50
----------------------------------------
       OBRIGADO PELA PREFERENCIA
----------------------------------------



)";

// This copy has a single total, a fixed farewell in place of the company's message, and three
// blank lines at the end where the others have two. Its heading is the same at both widths and
// takes 31 characters with the tab counted as one, more than the 29 columns.
const char* const kSegundaVia29 = R"(
        LOJA EXEMPLO
     Tel: (11)3333-4444
  CNPJ: 12.345.678/0001-95
     RUA DAS FLORES 100
22/12/2026  DOC.000057
-----------------------------
COMPROVANTE SEM VALOR FISCAL
-----------------------------

CLIENTE: ANA SILVA
FORMA DE PGTO: DINHEIRO

-----------------------------
PRODUTO<TAB> QTD  X  VL.UNIT  TOTAL
-----------------------------
CAFE 500G
      2,000  X  3,50     7,00
ACUCAR 1KG
     3,000  X  3,33     10,00
OLEO DE SOJA REFINADO TIPO 1 
1,500  X  823,00     1.234,50
-----------------------------
     TOTAL CUPOM: R$ 1.264,50
-----------------------------
  OBRIGADO PELA PREFERENCIA
-----------------------------



)";

// One day after the sale, so a second copy dated with the sale's own day would not match. The
// fixture's clock uses the same moment, which lets the printed second copy be compared with the
// same expected text.
const QDateTime kImpressao(QDate(2026, 12, 22), QTime(9, 15));

// Whole receipts are compared as lists, so a missing, extra or shifted line fails as well as a
// wrong character.
TEST(CupomRetaguarda, TheThreeCopiesLineByLineInFortyAndTwentyNineColumns) {
    struct Caso {
        const char* nome;
        int W;
        QStringList linhas;
        const char* esperado;
    };
    // The open balance reaches the builder as finished text, already in the Brazilian format.
    const QString aberto = QStringLiteral("2.500,00");
    const Caso casos[] = {
        {"historico", 40, MontaCupomHistorico(40, empresa(), venda()), kHistorico40},
        {"historico", 29, MontaCupomHistorico(29, empresa(), venda()), kHistorico29},
        {"credito", 40, MontaCupomCredito(40, empresa(), venda(), aberto), kCredito40},
        {"credito", 29, MontaCupomCredito(29, empresa(), venda(), aberto), kCredito29},
        {"segunda via", 40, MontaSegundaVia(40, empresa(), venda(), kImpressao), kSegundaVia40},
        {"segunda via", 29, MontaSegundaVia(29, empresa(), venda(), kImpressao), kSegundaVia29},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.nome) + " " + std::to_string(c.W));
        EXPECT_EQ(c.linhas, recibo(c.esperado));
        // Every line but the heading of the products keeps within the width.
        for (const QString& linha : c.linhas) {
            // The tab identifies the heading. The narrow history and credit headings have no tab
            // and exactly 29 characters, so they are still checked.
            if (!linha.contains(u'\t')) {
                EXPECT_LE(linha.size(), c.W) << linha.toStdString();
            }
        }
    }
}

TEST(CupomRetaguarda, EdgesOfTheStoredSale) {
    VendaDoCupom v = venda();
    v.codFpgto = 2;
    // The number is padded with zeros to six digits, 57 giving 000057, but a longer one is printed
    // whole and not cut.
    v.numero = 9876543;
    v.troco = Money();
    // A line of quantity 0 prints its stored amount; a product without a name prints an
    // empty name line.
    v.itens = {{QString(), m("0"), m("4,5")}};
    const QStringList l = MontaCupomHistorico(40, empresa(), v);
    EXPECT_EQ(l[4], QStringLiteral("21/12/2026, 14:03:55   DOC.9876543"));
    EXPECT_EQ(l[16], QString());
    // With quantity 0 there is nothing to divide by, so the line amount 4,50 also appears as the
    // unit price.
    EXPECT_EQ(l[17], QStringLiteral("                   0,000  X  4,50   4,50"));
    // The colon matters: the receipt still says FORMA DE PGTO: DINHEIRO, since the name of the
    // payment form was left unchanged, and a search without the colon would find that line.
    EXPECT_FALSE(l.join(u'\n').contains(QStringLiteral("DINHEIRO:"))); // only for cash
    EXPECT_EQ(l[22], QStringLiteral("VALOR TROCO:   R$                   0,00"));
    const QStringList s = MontaSegundaVia(40, empresa(), v, kImpressao);
    // The product line comes one place earlier than in the history copy because the second copy
    // has no CPF line.
    EXPECT_EQ(s[16], QStringLiteral("                 0,000  X  4,50     4,50"));
    // A trade name wider than the receipt leaves its line empty, as the point of sale's.
    EmpresaDoCupom larga = empresa();
    // One character more than the 40 columns. Unlike a product name it is not shortened, but its
    // line stays in the list, so the lines below keep their places.
    larga.fantasia = QString(41, u'X');
    EXPECT_EQ(MontaCupomHistorico(40, larga, v)[0], QString());
}

// Runs the printing functions against a test root, a fixed clock, a recording printer and scripted
// message boxes. The functions do not get the printer, boxes or clock as arguments; the tests read
// afterwards what the printer and the boxes have gathered.
class CupomRetaguardaSaida : public ::testing::Test {
protected:
    void SetUp() override { setClock(&relogio); }
    // TearDown runs before the fixture's members are destroyed, so the pointer to relogio is
    // withdrawn while the clock still exists.
    void TearDown() override { setClock(nullptr); }
    // Writes one key of [Cupom] into the configuration of the test root. A test that never calls
    // it runs without that section.
    void cupom(const char* chave, const QString& valor) {
        RaizDeTeste::configuracao().writeString(QStringLiteral("Cupom"), QString::fromLatin1(chave), valor);
    }
    // The marker text keeps a file that cannot be opened apart from one that is empty.
    static QByteArray arquivo(const QString& caminho) {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }

    FixedClock relogio{kImpressao};
    RaizDeTeste raiz;
    RecordingPrinter impressora;
    ScriptedMessageBoxes boxes;
    QPlainTextEdit memo;
};

// cupom.txt and the text area get the lines at every copy; TipoCupo, read afresh each
// time, says whether and how they are printed, with Fonte or the width's preset size.
TEST_F(CupomRetaguardaSaida, TheSettingsOfEveryCopyDecideWidthFontAndPrinting) {
    // The first part runs without settings: the file and the text area are filled and the call
    // succeeds although nothing is printed. The table then goes through widths, fonts and kinds of
    // printing with the credit copy.
    const QStringList linhas40 = MontaCupomHistorico(40, empresa(), venda());

    EXPECT_TRUE(ImprimeCupomHistorico(40, empresa(), venda(), &memo)); // no [Cupom] at all
    EXPECT_EQ(arquivo(arquivoCupomTxt()), linhas40.join(QStringLiteral("\r\n")).toUtf8());
    // The lines are joined without a break after the last one. The list ends with a rule and two
    // empty lines, which gives a dash followed by exactly two line breaks.
    EXPECT_TRUE(arquivo(arquivoCupomTxt()).endsWith("-\r\n\r\n"));
    EXPECT_EQ(memo.toPlainText(), linhas40.join(u'\n'));
    EXPECT_TRUE(impressora.prints.empty());

    // One row of settings and its outcome. The first three fields are the raw texts written to the
    // file, the others the width, font size and kind of printing that must result.
    struct Caso {
        const char* colunas; // empty: the key is missing
        const char* fonte;
        const char* tipo;
        int W;
        int pontos;
        int impressoes; // 0 none, 1 on the page, 2 as text
    };
    // Missing Fonte gives size 7 at 29 columns and 8 at 40. A width of 0, -5 or abc falls back to
    // 40, while 45 is taken as it is. In the third row Fonte 11 wins over the preset 8. TipoCupo 3
    // or a missing key prints nothing.
    const Caso casos[] = {
        {"29", "", "1", 29, 7, 1}, {"40", "", "2", 40, 8, 2},  {"0", "11", "2", 40, 11, 2},
        {"-5", "", "3", 40, 8, 0}, {"abc", "", "", 40, 8, 0},  {"45", "9", "1", 45, 9, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.colunas) + "/" + c.fonte + "/" + c.tipo);
        // Starting from no file makes an empty entry in the row a truly missing key; otherwise the
        // value of the row before would still be there.
        QFile::remove(Paths::configIni());
        if (*c.colunas)
            cupom("colunas", QString::fromLatin1(c.colunas));
        if (*c.fonte)
            cupom("Fonte", QString::fromLatin1(c.fonte));
        if (*c.tipo)
            cupom("TipoCupo", QString::fromLatin1(c.tipo));
        cupom("EspacoLinha", QStringLiteral("2"));
        cupom("MargemSuperior", QStringLiteral("10"));
        cupom("MargemEsquerda", QStringLiteral("5"));
        // Emptied for each row, so that the count of one print below refers to this row alone.
        impressora.prints.clear();
        const QStringList esperadas = MontaCupomCredito(c.W, empresa(), venda(), QStringLiteral("9,00"));
        // The width passed is 40 in all rows while the expected lines use the row's width, so a
        // valid colunas has to override the argument.
        ImprimeCupomCredito(40, empresa(), venda(), QStringLiteral("9,00"), &memo);
        EXPECT_EQ(arquivo(arquivoCupomTxt()), esperadas.join(QStringLiteral("\r\n")).toUtf8());
        EXPECT_EQ(memo.font().pointSize(), c.pontos);
        if (c.impressoes == 0) {
            EXPECT_TRUE(impressora.prints.empty());
            continue;
        }
        ASSERT_EQ(impressora.prints.size(), 1u);
        const RecordingPrinter::Print& p = impressora.prints[0];
        EXPECT_EQ(p.canvas, c.impressoes == 1);
        EXPECT_EQ(p.lines, esperadas);
        EXPECT_EQ(p.fontSize, c.pontos);
        // These copies name no queue; choosing one belongs to the porta setting, which the second
        // copy uses.
        EXPECT_TRUE(p.queue.isEmpty());
        if (p.canvas) {
            // Three different values, so settings exchanged with one another would be noticed.
            EXPECT_EQ(p.layout.lineSpacing, 2);
            EXPECT_EQ(p.layout.topMargin, 10);
            EXPECT_EQ(p.layout.leftMargin, 5);
        }
    }
    EXPECT_TRUE(boxes.shown().empty());
}

// The history's copy reports a failed file or printer itself; the credit copy passes
// it on to its window.
TEST_F(CupomRetaguardaSaida, FailuresOfFileAndPrinter) {
    cupom("TipoCupo", QStringLiteral("1"));
    impressora.fail = true;
    // The history copy turns the failure into a warning and a false result, so its caller needs no
    // exception handling; the credit copy below throws for the same failure.
    EXPECT_FALSE(ImprimeCupomHistorico(40, empresa(), venda(), &memo));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("IMPRESSORA NÃO ESTA ATIVA")});
    EXPECT_EQ(boxes.shown()[0].icon, MessageBoxes::Icon::Warning);
    // The file was written before the printer failed.
    EXPECT_TRUE(arquivo(arquivoCupomTxt()).startsWith("              LOJA EXEMPLO\r\n"));
    EXPECT_THROW(ImprimeCupomCredito(40, empresa(), venda(), QStringLiteral("0,00"), &memo), std::runtime_error);

    // cupom.txt cannot be replaced (a folder stands in its place): nothing is printed.
    impressora.fail = false;
    // The file has to go first, since a folder cannot be created under a name that a file still
    // occupies.
    QFile::remove(arquivoCupomTxt());
    ASSERT_TRUE(QDir().mkpath(arquivoCupomTxt()));
    boxes.clear();
    EXPECT_FALSE(ImprimeCupomHistorico(40, empresa(), venda(), &memo));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("IMPRESSORA NÃO ESTA ATIVA")});
    EXPECT_THROW(ImprimeCupomCredito(40, empresa(), venda(), QStringLiteral("0,00"), &memo), std::runtime_error);
    // The printer works again at this point, so an empty list means that printing was not even
    // tried after the file failed. The file therefore has to be written before the printer is
    // used.
    EXPECT_TRUE(impressora.prints.empty());
}

// EscolheDestino turns the text of the setting into a kind of output with its name and port. An
// unusable setting yields the default DestinoCupom, which EnviaCupom refuses by throwing.
TEST_F(CupomRetaguardaSaida, ThePortSettingChoosesOneOfFourKindsOfOutput) {
    MaquinaDeImpressao maquina;
    // The machine is described by functions and lists, so the outcome does not depend on the
    // devices of the computer running the test. /dev/sda is reported as present, so its refusal
    // cannot come from a missing device.
    maquina.dispositivoExiste = [](const QString& c) {
        return c == QLatin1String("/dev/usb/lp0") || c == QLatin1String("/dev/ttyS0") || c == QLatin1String("/dev/sda");
    };
    // Capitals are mixed on purpose: a setting in lower case must match, and the result must carry
    // the machine's own spelling.
    maquina.filas = {QStringLiteral("Epson"), QStringLiteral("Bematech_MP4200")};
    const QString r = raiz.path();
    using T = DestinoCupom::Tipo;
    struct Caso {
        QString porta;
        DestinoCupom destino;
    };
    // The name holds the device path, queue, host or file path according to the kind, and the port
    // is 0 except for a network printer. Ports 0 and 70000 fall outside 1 to 65535. For files the
    // drive letter is dropped and the rest placed under the root: c:\temp\ecf.txt becomes the root
    // plus /temp/ecf.txt.
    const Caso casos[] = {
        {QString(), {}},
        {QStringLiteral("   "), {}},
        {QStringLiteral("/dev/usb/lp0"), {T::Dispositivo, QStringLiteral("/dev/usb/lp0"), 0}},
        {QStringLiteral("/dev/ttyS0"), {T::Dispositivo, QStringLiteral("/dev/ttyS0"), 0}},
        {QStringLiteral("/dev/usb/lp1"), {}},  // not on this machine
        {QStringLiteral("/dev/sda"), {}},      // a device, but not a printer's
        {QStringLiteral("/dev/../etc/passwd"), {}},
        {QStringLiteral("Epson"), {T::Fila, QStringLiteral("Epson"), 0}},
        {QStringLiteral("\\\\localhost\\epson"), {T::Fila, QStringLiteral("Epson"), 0}},
        {QStringLiteral("\\\\localhost\\Outra"), {}},
        {QStringLiteral("bematech_mp4200"), {T::Fila, QStringLiteral("Bematech_MP4200"), 0}},
        {QStringLiteral("TCP:192.168.0.50:9100"), {T::Rede, QStringLiteral("192.168.0.50"), 9100}},
        {QStringLiteral("tcp:impressora.loja:9100"), {T::Rede, QStringLiteral("impressora.loja"), 9100}},
        {QStringLiteral("TCP:192.168.0.50:0"), {}},
        {QStringLiteral("TCP:192.168.0.50:70000"), {}},
        {QStringLiteral("TCP:192.168.0.50"), {}},
        {QStringLiteral("TCP:host;rm:9100"), {}},
        {QStringLiteral("c:\\temp\\ecf.txt"), {T::Arquivo, r + QStringLiteral("/temp/ecf.txt"), 0}},
        {QStringLiteral("C:/Cupons/ECF.TXT"), {T::Arquivo, r + QStringLiteral("/Cupons/ECF.TXT"), 0}},
        {r + QStringLiteral("/temp/ecf.txt"), {T::Arquivo, r + QStringLiteral("/temp/ecf.txt"), 0}},
        {QStringLiteral("c:\\TavoryOrvia\\Cofiguracao.ini"), {}}, // not a text file of ours
        {QStringLiteral("c:\\..\\etc\\motd.txt"), {}},            // outside the root
        {QStringLiteral("c:\\.config\\x.txt"), {}},               // a hidden folder
        {QStringLiteral("/tmp/ecf.txt"), {}},
        {QStringLiteral("ecf.txt"), {}},
        {QStringLiteral("COM1"), {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.porta.toStdString());
        const DestinoCupom d = EscolheDestino(c.porta, maquina);
        // Compared as integers so that a mismatch prints readable values.
        EXPECT_EQ(static_cast<int>(d.tipo), static_cast<int>(c.destino.tipo));
        EXPECT_EQ(d.nome, c.destino.nome);
        EXPECT_EQ(d.portaTcp, c.destino.portaTcp);
    }
}

// Each kind of output gets the receipt: a file in UTF-8, a network printer in code
// page 850, a queue through the printer output. A file whose folder is a link leading
// out of the root is refused.
TEST_F(CupomRetaguardaSaida, EachOutputReceivesTheReceipt) {
    // Accented letters show the encoding: Ç and Ú take two bytes each in UTF-8 and one byte each
    // in code page 850, 0x80 and 0xE9.
    const QStringList linhas = {QStringLiteral("AÇÚCAR"), QStringLiteral("FIM")};
    const QString ecf = raiz.path() + QStringLiteral("/temp/ecf.txt");
    EnviaCupom({DestinoCupom::Tipo::Arquivo, ecf, 0}, linhas);
    // The literal is split before CAR because C and A are hexadecimal digits and would otherwise
    // be read as part of the escape. Here the last line also ends with a line break, unlike in
    // cupom.txt.
    EXPECT_EQ(arquivo(ecf), QByteArray("A\xc3\x87\xc3\x9a" "CAR\r\nFIM\r\n"));

    QTcpServer servidor;
    // No port is given, so the system picks a free one, which serverPort() then supplies.
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    // Sender and receiver share this thread. The connection can be made before the server accepts
    // it, because the listening socket holds it until waitForNewConnection.
    EnviaCupom({DestinoCupom::Tipo::Rede, QStringLiteral("127.0.0.1"), servidor.serverPort()}, linhas);
    ASSERT_TRUE(servidor.waitForNewConnection(10000));
    QTcpSocket* recebido = servidor.nextPendingConnection();
    QByteArray bytes = recebido->readAll();
    // One read may return just part of the receipt, so reading goes on until the sender closes the
    // connection or nothing arrives for ten seconds. The read after the loop collects what came in
    // together with the closing.
    while (recebido->state() == QAbstractSocket::ConnectedState && recebido->waitForReadyRead(10000))
        bytes += recebido->readAll();
    bytes += recebido->readAll();
    EXPECT_EQ(bytes, QByteArray("A\x80\xe9" "CAR\r\nFIM\r\n"));
    EXPECT_EQ(receiptPrinterText(linhas), bytes);

    EnviaCupom({DestinoCupom::Tipo::Fila, QStringLiteral("Epson"), 0}, linhas);
    ASSERT_EQ(impressora.prints.size(), 1u);
    EXPECT_EQ(impressora.prints[0].queue, QStringLiteral("Epson"));
    // A queue gets the lines as text; the encoding for the network printer is not applied to them.
    EXPECT_EQ(impressora.prints[0].lines, linhas);

    QTemporaryDir fora;
    // The path used next lies inside the root by its text, and just the link takes it outside, so
    // comparing path prefixes would not be enough to refuse it.
    ASSERT_TRUE(QFile::link(fora.path(), raiz.path() + QStringLiteral("/atalho")));
    EXPECT_THROW(EnviaCupom({DestinoCupom::Tipo::Arquivo, raiz.path() + QStringLiteral("/atalho/x.txt"), 0}, linhas),
                 std::runtime_error);
    EXPECT_FALSE(QFile::exists(fora.path() + QStringLiteral("/x.txt")));
    EXPECT_THROW(EnviaCupom({}, linhas), std::runtime_error);
}

// The second copy goes where [Cupom] porta says; without a usable output it says so
// and reports no success.
TEST_F(CupomRetaguardaSaida, TheSecondCopyNeedsAUsableOutput) {
    // No porta key has been written yet; a missing setting is treated like an unusable one.
    EXPECT_FALSE(ImprimeSegundaVia(40, empresa(), venda()));
    cupom("porta", QStringLiteral("/etc/passwd"));
    EXPECT_FALSE(ImprimeSegundaVia(40, empresa(), venda()));
    // One message for each of the two refused attempts.
    EXPECT_EQ(boxes.texts(), QStringList(2, QStringLiteral("IMPRESSORA NÃO ESTA ATIVA")));

    boxes.clear();
    cupom("porta", QStringLiteral("c:\\temp\\ecf.txt"));
    EXPECT_TRUE(ImprimeSegundaVia(40, empresa(), venda()));
    // No printing time is passed, so the date in the expected text comes from the fixture's clock.
    // The extra line break is the one that file output puts after the last line.
    EXPECT_EQ(arquivo(raiz.path() + QStringLiteral("/temp/ecf.txt")),
              (recibo(kSegundaVia40).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_FALSE(QFile::exists(arquivoCupomTxt())); // the second copy leaves cupom.txt alone
}

} // namespace
