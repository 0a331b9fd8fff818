/*
 * Searches the tills that one user opened on a chosen day, then closes or prints the one selected
 * in the grid. The combo fills a hidden key field, the search puts that key and the date into
 * Q_Fechamento, and the action buttons take their till from that query's current row through
 * Selecionado. Closing is delegated to FechamentoCaixa, after which the list is read again. Both
 * printouts pass ConfirmaFechado first and open the company table and the two sales summaries
 * before building anything: one becomes a report preview, the other text lines wrapped to the
 * paper width.
 */
#include "HistoricoFechamentoU.h"

#include "Clock.h"
#include "ConfiguracaoCupom.h"
#include "FechamentoCaixa.h"
#include "Guarded.h"
#include "MessageBoxes.h"
#include "ModeloDataset.h"
#include "NumberFormat.h"
#include "Paths.h"
#include "PrinterOutput.h"
#include "Report.h"
#include "Udm.h"
#include "untImpressao.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace Kordane {

namespace {

const QString kCaixaFechado = QStringLiteral("Caixa Fechado");

// The field names must match what kFechamentos returns: nome_usu and Fechado are named in its
// select, the others come from caixa.*.
std::vector<Db::GridColumn> colunas() {
    using F = Db::DisplayFormat;
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    // The titles arrive as narrow literals with accented letters, hence fromUtf8; the field names
    // are plain ASCII.
    auto valor = [&](const char* campo, const char* titulo) {
        return Db::GridColumn{QString::fromLatin1(campo), QString::fromUtf8(titulo), F::Money, direita};
    };
    return {{QStringLiteral("COD_CAIXA"), QStringLiteral("Código"), F::Plain, direita},
            {QStringLiteral("nome_usu"), QStringLiteral("Usuário")},
            {QStringLiteral("Fechado"), QStringLiteral("Status")},
            {QStringLiteral("DATA_ABERTURA"), QStringLiteral("Data abertura"), F::Date},
            {QStringLiteral("HORA_ABERTURA"), QStringLiteral("Hora abertura"), F::Time},
            valor("VL_ABERTURA", "valor inicial"),
            valor("VL_FECHAMENTO", "Valor total"),
            valor("VL_VENDAS", "Total vendas"),
            valor("TAXACARTAO", "Taxas cartão"),
            valor("DESCONTOS", "Descontos"),
            valor("ENTRADAS", "Entradas"),
            valor("RETIRADAS", "Retiradas"),
            valor("SANGRIAS", "Sangrias"),
            valor("CONTAS_PAGAS", "Contas pagas"),
            valor("CONTAS_RECEBIDAS", "Contas recebidas"),
            valor("DESPESAS", "Despesas"),
            valor("SALDO", "Saldo"),
            {QStringLiteral("DATA_FECHAMENTO"), QStringLiteral("Data fechamento"), F::Date},
            {QStringLiteral("HORA_FECHAMENTO"), QStringLiteral("Hora fechamento"), F::Time}};
}

QString dinheiro(const Db::Value& v) { return formatMoney(v.toMoney()); }

} // namespace

// The inner join leaves out a till whose user row no longer exists. Any STATUS other than 'A',
// NULL included, is shown as FECHADO.
const QString TfrmHfechamento::kFechamentos = QStringLiteral(
    "select usuario.nome_usu,caixa.*, (CASE WHEN STATUS = 'A' THEN 'ABERTO' ELSE 'FECHADO' END) as Fechado \n"
    "from caixa join usuario on caixa.COD_USU = usuario.COD_USU \n"
    "where caixa.DATA_ABERTURA = :DATA and caixa.COD_USU = :COD");

// The queries are built from the parameter dm, not from dm_: dm_ is declared after them in the
// class and so is not yet bound when they are initialised. Nothing is opened here; FormShow opens
// the users and the search opens the tills.
TfrmHfechamento::TfrmHfechamento(TDmDados& dm, QWidget* parent)
    : ComFormShow<QDialog>(parent),
      // Only what the user list needs: no password hashes in a combo.
      Q_Usuario(dm.conexaoA, QStringLiteral("select COD_USU, NOME_USU, COD_VEND from usuario")),
      Q_Fechamento(dm.conexaoA, kFechamentos), VendasPorPagamentos(dm.conexaoA, FechamentoCaixa::kVendasPorPagamentos),
      TotalVendas(dm.conexaoA, FechamentoCaixa::kTotalVendas), dm_(dm) {
    setObjectName(QStringLiteral("frmHfechamento"));
    setWindowTitle(QStringLiteral("Histórico de fechamento"));

    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(12, 10, 12, 10);
    auto* filtro = new QHBoxLayout();
    coluna->addLayout(filtro);
    filtro->addWidget(new QLabel(QStringLiteral("Usuário"), this));
    ComboBox = new QComboBox(this);
    ComboBox->setObjectName(QStringLiteral("ComboBox"));
    ComboBox->setMinimumContentsLength(16);
    filtro->addWidget(ComboBox);
    edtCod_usu = new QLineEdit(this);
    edtCod_usu->setObjectName(QStringLiteral("edtCod_usu"));
    edtCod_usu->setReadOnly(true);
    edtCod_usu->setVisible(false);
    filtro->addSpacing(12);
    filtro->addWidget(new QLabel(QStringLiteral("Data"), this));
    DateEdit1 = new QDateEdit(this);
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    DateEdit1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DateEdit1->setCalendarPopup(true);
    DateEdit1->calendarWidget()->setWindowTitle(QStringLiteral("Selecione uma Data"));
    filtro->addWidget(DateEdit1);
    auto botao = [this](QBoxLayout* onde, const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a field
        // would then press one of them.
        b->setAutoDefault(false);
        b->setMinimumHeight(30);
        onde->addWidget(b);
        return b;
    };
    BitBtn3 = botao(filtro, "BitBtn3", QStringLiteral("Pesquisas"));
    filtro->addStretch(1);

    // The grid is tied to Q_Fechamento while that query is still closed, so every later open is
    // followed by a reload.
    DBGrid1 = std::make_unique<GradeDataset>(this, QStringLiteral("DBGrid1"), Q_Fechamento, colunas());
    coluna->addWidget(DBGrid1->grade(), 1);

    auto* acoes = new QHBoxLayout();
    coluna->addLayout(acoes);
    BitBtn1 = botao(acoes, "BitBtn1", QStringLiteral("  FECHAR CAIXA"));
    BitBtn2 = botao(acoes, "BitBtn2", QStringLiteral("  IMPRIMIR A4"));
    BitBtn5 = botao(acoes, "BitBtn5", QStringLiteral(" IMPRIMIR 80mm / 58mm"));
    acoes->addStretch(1);

    // Belongs to the window but to no layout, as it is never shown.
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVisible(false);
    QFont mono(QStringLiteral("Courier New"));
    // Where Courier New is not installed, the hint makes Qt look for another fixed-width font;
    // QuebraLinhas counts on equal character widths.
    mono.setStyleHint(QFont::Monospace);
    Memo1->setFont(mono);

    connect(ComboBox, &QComboBox::currentIndexChanged, this, [this] { guarded([&] { ComboBoxChange(); }); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { guarded([&] { BitBtn3Click(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded([&] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { guarded([&] { BitBtn2Click(); }); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { guarded([&] { BitBtn5Click(); }); });
    resize(1000, 520);
}

// Defaulted here because the header only forward-declares GradeDataset, and the unique_ptr needs
// the complete type to delete it.
TfrmHfechamento::~TfrmHfechamento() = default;


void TfrmHfechamento::FormShow() {
    DateEdit1->setDate(today());
    Q_Usuario.open();
    {
        // Clearing and filling the combo changes its index, which would run ComboBoxChange on a
        // half-filled list. The blocker ends with this scope.
        const QSignalBlocker calado(ComboBox);
        ComboBox->clear();
        for (int i = 0; i < Q_Usuario.recordCount(); ++i)
            ComboBox->addItem(Q_Usuario.row(i)[u"NOME_USU"].toString(), Q_Usuario.row(i)[u"COD_USU"].toInt());
    }
    // The first user is chosen where it can be seen: what is searched is what shows.
    ComboBox->setCurrentIndex(Q_Usuario.isEmpty() ? -1 : 0);
    // Called directly because the first addItem already moved the index to 0 while signals were
    // blocked; setting 0 again changes nothing and emits nothing.
    ComboBoxChange();
}

// Finds the user by the key stored with the combo item, not by name, so two users of the same name
// stay apart. Without users the key field becomes empty, which the search then refuses.
void TfrmHfechamento::ComboBoxChange() {
    if (ComboBox->currentIndex() >= 0)
        Q_Usuario.locate(u"COD_USU", ComboBox->currentData().toLongLong());
    edtCod_usu->setText(Q_Usuario.isEmpty() ? QString() : Q_Usuario.field(u"COD_USU").toString());
}

void TfrmHfechamento::BitBtn3Click() {
    bool ok = false;
    // An empty field does not convert, so ok stays false and no query is run.
    const qint64 usuario = edtCod_usu->text().toLongLong(&ok);
    if (!ok) {
        showMessage(QStringLiteral("Escolha um usuário para pesquisar."));
        return;
    }
    Q_Fechamento.close();
    Q_Fechamento.setSql(kFechamentos);
    Q_Fechamento.param(QStringLiteral("DATA"), DateEdit1->date());
    Q_Fechamento.param(QStringLiteral("COD"), usuario);
    Q_Fechamento.open();
    DBGrid1->reload();
}

// The pointer refers to the query's own current row. Use it before Q_Fechamento is closed or
// moved, or copy the row as the two print handlers do.
const Db::Row* TfrmHfechamento::Selecionado() const {
    if (!Q_Fechamento.isActive() || Q_Fechamento.eof())
        return nullptr;
    return &Q_Fechamento.current();
}

// Asks the database for the till's user instead of reading Q_Usuario, whose current row follows
// the combo and may be someone else by now. A user that is not found gives an empty Value.
Db::Value TfrmHfechamento::VendedorDe(const Db::Value& usuario) {
    const Db::ResultSet r = dm_.conexaoA.select(QStringLiteral("select COD_VEND from usuario where COD_USU = :COD"),
                                                {{QStringLiteral("COD"), usuario}});
    return r.rows.empty() ? Db::Value() : r.rows.front()[u"COD_VEND"];
}

void TfrmHfechamento::BitBtn1Click() {
    const Db::Row* caixa = Selecionado();
    // No selected row gets the same answer as a closed till.
    if (!caixa || (*caixa)[u"STATUS"].toString() == QLatin1String("F")) {
        messageBoxes().show(MessageBoxes::Icon::Information, kCaixaFechado,
                            QStringLiteral("O caixa selecionado já está fechado!"));
        return;
    }
    // A closed till cannot be opened again here: a stray Enter must not close it.
    if (messageBoxes().ask(MessageBoxes::Icon::Question, QStringLiteral("Aviso"),
                           QStringLiteral("Deseja fechar o caixa atual?"), MessageBoxes::Buttons::YesNo,
                           MessageBoxes::Answer::No) != MessageBoxes::Answer::Yes)
        return;
    // The till's own user and day, and that user's seller code.
    const Db::Value usuario = (*caixa)[u"COD_USU"];
    // The day summed is the opening day, while the clock gives only the moment of closing: a till
    // opened on the 3rd and closed on the 5th counts the sales of the 3rd.
    const FechamentoCaixa::Resultado r =
        FechamentoCaixa(dm_.conexaoA)
            .fecha((*caixa)[u"COD_CAIXA"].toInt(), usuario.toInt(), VendedorDe(usuario),
                   (*caixa)[u"DATA_ABERTURA"].toDate(), appClock().now());
    // Read again whatever the result was, so the grid shows a closing made at another station too.
    // The pointer caixa must not be used from here on.
    Q_Fechamento.close();
    Q_Fechamento.open();
    DBGrid1->reload();
    // A till already closed and a till not found share this message.
    if (r != FechamentoCaixa::Resultado::Fechado) {
        messageBoxes().show(MessageBoxes::Icon::Information, kCaixaFechado,
                            QStringLiteral("O caixa selecionado já está fechado!"));
        return;
    }
    messageBoxes().show(MessageBoxes::Icon::Information, kCaixaFechado, QStringLiteral("Caixa fechado com sucesso!"));
}

// True also guarantees a selected row, which is why the callers dereference Selecionado without
// testing it. The status test matches the list's CASE: anything but 'A' counts as closed.
bool TfrmHfechamento::ConfirmaFechado() {
    const Db::Row* caixa = Selecionado();
    if (caixa && (*caixa)[u"STATUS"].toString() != QLatin1String("A"))
        return true;
    messageBoxes().show(MessageBoxes::Icon::Information, QStringLiteral("Caixa Aberto"),
                        QStringLiteral("Caixa precisa ser fechado antes de gerar o relatório!"));
    return false;
}

// Gives both summaries the same seller and day, so the overall count and the lines per payment
// method describe the same sales.
void TfrmHfechamento::AbreResumos(const Db::Row& caixa) {
    const Db::Value vendedor = VendedorDe(caixa[u"COD_USU"]);
    for (Db::Query* q : {&TotalVendas, &VendasPorPagamentos}) {
        q->param(QStringLiteral("COD"), vendedor);
        q->param(QStringLiteral("dtFECHA"), caixa[u"DATA_ABERTURA"].toDate());
        q->open();
    }
}

void TfrmHfechamento::BitBtn2Click() {
    if (!ConfirmaFechado())
        return;
    // A copy, so that what is printed no longer depends on the query's current row.
    const Db::Row caixa = *Selecionado();
    dm_.tb_empresa.open();
    dm_.tb_empresa.first();
    AbreResumos(caixa);
    // The report of the selected till only, with the summary of its own day.
    Db::ResultSet selecionado;
    // The result set needs its own column list to go with its single row; binding Q_Fechamento
    // itself would hand over all the tills found.
    selecionado.columns = std::make_shared<Db::Columns>(caixa.columns()->names());
    selecionado.rows.push_back(caixa);
    Report report;
    report.bind(QStringLiteral("Caixa"), std::move(selecionado));
    report.bind(QStringLiteral("Empresa"), dm_.tb_empresa);
    report.bind(QStringLiteral("ResulmoVendas"), VendasPorPagamentos);
    report.preview(this, templateInInstallFolder(QStringLiteral("RelFechamento.fr3")),
                   ReportExport::Pdf | ReportExport::Csv);
}

// Needs the company table open on its first row and AbreResumos already run for this till. Sale
// counts and totals come from those summaries, the other amounts from the stored till row.
QStringList TfrmHfechamento::MontaResumo(const Db::Row& c, int separador) {
    const QString traco = Replicate(QStringLiteral("-"), separador);
    auto empresa = [this](const char16_t* campo) { return dm_.tb_empresa.field(campo).toString(); };
    // Adds as Money and formats only the result: ENTRADAS 20,00, VL_ABERTURA 100,00 and
    // CONTAS_RECEBIDAS 30,00 print as 150,00.
    auto soma = [&c](std::initializer_list<const char16_t*> campos) {
        Money total;
        for (const char16_t* campo : campos)
            total += c[campo].toMoney();
        return formatMoney(total);
    };
    QStringList l;
    l << QStringLiteral(" ") + empresa(u"FANTASIA_EMP") << QStringLiteral(" ") + empresa(u"END_EMP")
      << QStringLiteral(" Telefone: ") + empresa(u"TEL_EMP") << QStringLiteral(" CNPJ: ") + empresa(u"CNPJ_EMP")
      << QStringLiteral(" Data: ") + formatDateBr(c[u"DATA_ABERTURA"].toDate())
      << QStringLiteral(" Usuário: ") + c[u"nome_usu"].toString() << QString()
      << QStringLiteral("      FECHAMENTO DE CAIXA") << traco
      << QStringLiteral(" N° Vendas: ") + TotalVendas.field(u"Nvendas").toString() + QStringLiteral("  Total: ") +
             dinheiro(TotalVendas.field(u"total"));
    // One line per payment method used, so a day without sales adds none.
    for (int i = 0; i < VendasPorPagamentos.recordCount(); ++i) {
        const Db::Row& v = VendasPorPagamentos.row(i);
        l << QStringLiteral(" Vendas a ") + v[u"DESCRICAO"].toString() + QStringLiteral(": ") +
                 v[u"Nvendas"].toString() + QStringLiteral("  Total: ") + dinheiro(v[u"total"]);
    }
    // Card fees and discounts are printed on their own and enter none of the three sums made here.
    l << QStringLiteral(" Total Desconto: ") + dinheiro(c[u"DESCONTOS"])
      << QStringLiteral(" Valor Inicial: ") + dinheiro(c[u"VL_ABERTURA"]) << traco
      << QStringLiteral(" Tota de despesas: ") + dinheiro(c[u"DESPESAS"])
      << QStringLiteral(" Recebimentos \\ Contas: ") + dinheiro(c[u"CONTAS_RECEBIDAS"])
      << QStringLiteral(" Pagamentos Contas \\ Compras: ") + dinheiro(c[u"CONTAS_PAGAS"])
      << QStringLiteral(" Total Sangrias: ") + dinheiro(c[u"SANGRIAS"])
      << QStringLiteral(" Entradas: ") + soma({u"ENTRADAS", u"VL_ABERTURA", u"CONTAS_RECEBIDAS"})
      << QStringLiteral(" Taxas Cartão: ") + dinheiro(c[u"TAXACARTAO"])
      << QStringLiteral(" Saidas: ") + soma({u"CONTAS_PAGAS", u"DESPESAS", u"SANGRIAS"})
      << QStringLiteral(" Total Geral em Dinheiro: ") + soma({u"SALDO", u"VL_ABERTURA"}) << traco << QString();
    return l;
}

void TfrmHfechamento::BitBtn5Click() {
    if (!ConfirmaFechado())
        return;
    // Yes is preselected here, unlike in the closing question, since printing does not change the
    // till.
    if (messageBoxes().ask(MessageBoxes::Icon::Question, QStringLiteral("Aviso"),
                           QStringLiteral("Deseja imprimir fechamento do caixa ?"), MessageBoxes::Buttons::YesNo,
                           MessageBoxes::Answer::Yes) != MessageBoxes::Answer::Yes)
        return;
    const Db::Row caixa = *Selecionado();
    const std::optional<int> tamanho = dm_.TamanhoImpressao();
    int largura = 0, separador = 0, fontePadrao = 0;
    // An empty optional equals neither width and ends in the warning. The width is in pixels, the
    // separator in dashes and the font in points.
    if (tamanho == 80) {
        largura = 361;
        separador = 41;
        fontePadrao = 8;
    } else if (tamanho == 58) {
        largura = 145;
        separador = 32;
        fontePadrao = 7;
    } else {
        showWarning(QStringLiteral("Tamanho de impressão não configurado (80mm ou 58mm)!"));
        return;
    }
    dm_.tb_empresa.open();
    dm_.tb_empresa.first();
    AbreResumos(caixa);
    // Without a font size of its own the summary takes the paper width's.
    const int fonte = [&] {
        const std::optional<int> f = ConfiguracaoCupom::ler(Paths::configIni()).Fonte;
        // A configured size of zero or less counts as none.
        return f && *f > 0 ? *f : fontePadrao;
    }();
    QFont mono = Memo1->font();
    mono.setPointSize(fonte);
    mono.setBold(true);
    Memo1->setFont(mono);
    Memo1->setFixedWidth(largura);
    const QStringList linhas = MontaResumo(caixa, separador);
    Memo1->setPlainText(linhas.join(QLatin1Char('\n')));
    // The printer gets the lines broken by QuebraLinhas, not the memo's text, with the same width
    // and font size as the memo was given.
    printerOutput().printText(QuebraLinhas(linhas, largura, fonte), fonte);
}

// Works out how many characters fit, then cuts each line until the remainder fits. The width is
// calculated from the font size alone, without measuring a real font.
QStringList TfrmHfechamento::QuebraLinhas(const QStringList& linhas, int larguraPx, int fonte) {
    // Tenths of a pixel per character: 0.6 em of the font's pixel size at 96 dpi.
    const int pixels = (fonte * 96 + 36) / 72;
    // In tenths, 0.6 of the pixel size is 6 times it, which keeps the sum in integers: 8 points
    // round to 11 pixels, giving 66. The minimum of 1 avoids a division by zero.
    const int avanco = qMax(1, 6 * pixels);
    // For 361 pixels at 8 points: 353 * 10 / 66 = 53 characters. At least 1, or the cut inside a
    // word would remove nothing and the loop would not end.
    const int colunas = qMax(1, (larguraPx - 8) * 10 / avanco);
    QStringList saida;
    for (QString resto : linhas) {
        while (resto.size() > colunas) {
            // The search starts at index colunas, one past the last character that fits, because a
            // blank there leaves exactly colunas characters before it. The blank itself is dropped
            // at the break.
            const int branco = resto.lastIndexOf(QLatin1Char(' '), colunas);
            // A blank at index 0, as in the summary's indented lines, is no place to break: it
            // would put out an empty line.
            if (branco > 0) {
                saida << resto.left(branco);
                resto = resto.mid(branco + 1);
            } else {
                saida << resto.left(colunas);
                resto = resto.mid(colunas);
            }
        }
        // Runs for empty lines too, so the summary's blank lines are kept.
        saida << resto;
    }
    return saida;
}

} // namespace Kordane
