/*
 * Builds and runs the sales report window: filters for period, client and payment form, a grid of
 * sales, a grid with the items of one sale, and a till summary. RodaLista is the centre: it turns
 * the filters into a query, reloads the sales grid, empties the items grid, refreshes the summary
 * and, if asked, previews or prints the list. Clicking a sale loads its items through AbreItens,
 * which also remembers the sale in vendaDosItens_ for a later item deletion. Deleting a sale runs
 * RodaLista again, so the grids and the summary follow the database.
 */
#include "UFrmRelVendas.h"

#include "Clock.h"
#include "CrediarioStore.h"
#include "CupomRetaguarda.h"
#include "DbError.h"
#include "EditMoeda.h"
#include "ExclusaoDeVenda.h"
#include "GradeDaJanela.h"
#include "Guarded.h"
#include "MessageBoxes.h"
#include "ModeloDataset.h"
#include "Report.h"
#include "UFrmConsClientes.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace Kordane {

namespace {

// Shown in place of a client name when the lookup for the typed code returns no row.
const QString kNenhum = QStringLiteral("Nunhum encontrado...");
const QString kInformacao = QStringLiteral("Informação");
const QString kExclusao = QStringLiteral("Exclusão");

// The pop-up menu of a grid, acting on its current row.
void MenuDaGrade(QTableView* grade, QWidget* janela, const std::vector<std::pair<QString, std::function<void()>>>& itens) {
    // Qt emits customContextMenuRequested only under this policy; without it the handler below
    // would not run.
    grade->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menu = new QMenu(grade);
    for (const auto& [texto, acao] : itens) {
        // An entry with an empty text becomes a separator, and its action is never connected, so
        // it may be left empty.
        if (texto.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        QAction* a = menu->addAction(texto);
        // The action is copied into the lambda because the list of entries is usually a temporary
        // that is gone when the menu is used. With the window as context, the connection ends when
        // the window is destroyed.
        QObject::connect(a, &QAction::triggered, janela, [acao] { guarded(acao); });
    }
    QObject::connect(grade, &QTableView::customContextMenuRequested, menu, [grade, menu](const QPoint& p) {
        // The row under the mouse becomes current before the menu opens, so the action hits the
        // row the user pointed at. A click below the last row gives an invalid index: the current
        // row stays and the menu still opens.
        const QModelIndex i = grade->indexAt(p);
        if (i.isValid())
            grade->setCurrentIndex(i);
        menu->popup(grade->viewport()->mapToGlobal(p));
    });
}

} // namespace

// Creates the queries first, because the grid models built further down hold references to them.
// Nothing is loaded here: FormShow sets the starting filters, and the list waits for RodaLista.
TFrmRelVendas::TFrmRelVendas(TDmDados& dm, int codUsuario, QWidget* parent)
    : JanelaComEnter(parent), SpCod_Usuario(codUsuario), dm_(dm), store_(dm.conexaoA) {
    setObjectName(QStringLiteral("FrmRelVendas"));
    setWindowTitle(QStringLiteral("Relatório de Vendas"));
    // The sales query gets no SQL here because RodaLista sets a new statement for each run. The
    // items query below has a fixed statement, and only its COD parameter changes.
    QRelVendas = new DatasetDaJanela(this, dm.conexaoA);
    QRelVendas->setObjectName(QStringLiteral("QRelVendas"));
    Q_Itens_Venda = new DatasetDaJanela(this, dm.conexaoA, VendasStore::kItensDaVenda);
    Q_Itens_Venda->setObjectName(QStringLiteral("Q_Itens_Venda"));

    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(8, 8, 8, 8);
    auto* topo = new QHBoxLayout();
    auto* filtros = new QVBoxLayout();

    auto* periodo = new QGroupBox(QStringLiteral("Período"), this);
    auto* lp = new QHBoxLayout(periodo);
    EdtDataIni = CampoData(periodo, "EdtDataIni");
    EdtDataFin = CampoData(periodo, "EdtDataFin");
    lp->addWidget(EdtDataIni);
    lp->addWidget(new QLabel(QStringLiteral("até"), periodo));
    lp->addWidget(EdtDataFin);
    lp->addStretch(1);

    auto* grupoCliente = new QGroupBox(QStringLiteral("Cliente"), this);
    auto* lc = new QHBoxLayout(grupoCliente);
    CheckCli = new QCheckBox(QStringLiteral("Todos os Clientes"), grupoCliente);
    CheckCli->setObjectName(QStringLiteral("CheckCli"));
    EdtCodCli = new QLineEdit(grupoCliente);
    EdtCodCli->setObjectName(QStringLiteral("EdtCodCli"));
    EdtCodCli->setFixedWidth(70);
    EdtNomeCli = new QLineEdit(grupoCliente);
    EdtNomeCli->setObjectName(QStringLiteral("EdtNomeCli"));
    EdtNomeCli->setReadOnly(true);
    EdtNomeCli->setMaxLength(50);
    EdtNomeCli->setFocusPolicy(Qt::NoFocus);
    BtnConsCli = BotaoConsultaCliente(grupoCliente);
    lc->addWidget(CheckCli);
    lc->addWidget(EdtCodCli);
    lc->addWidget(EdtNomeCli, 1);
    lc->addWidget(BtnConsCli);

    auto* linhaDeBaixo = new QHBoxLayout();
    GroupTipoVenda = new QGroupBox(QStringLiteral("Tipo de Venda"), this);
    GroupTipoVenda->setObjectName(QStringLiteral("GroupTipoVenda"));
    auto* lt = new QHBoxLayout(GroupTipoVenda);
    ComboTipoVenda = new QComboBox(GroupTipoVenda);
    ComboTipoVenda->setObjectName(QStringLiteral("ComboTipoVenda"));
    ComboTipoVenda->setMinimumWidth(180);
    lt->addWidget(ComboTipoVenda);
    CheckTipoVenda = new QCheckBox(QStringLiteral("Todos os Tipos de Venda"), this);
    CheckTipoVenda->setObjectName(QStringLiteral("CheckTipoVenda"));
    linhaDeBaixo->addWidget(GroupTipoVenda);
    linhaDeBaixo->addWidget(CheckTipoVenda);
    linhaDeBaixo->addStretch(1);

    auto* primeira = new QHBoxLayout();
    primeira->addWidget(periodo);
    primeira->addWidget(grupoCliente, 1);
    filtros->addLayout(primeira);
    filtros->addLayout(linhaDeBaixo);
    topo->addLayout(filtros, 1);

    // The till summary.
    auto* resumo = new QGridLayout();
    // The summary fields are display only: read-only, and without focus so that keyboard
    // navigation passes them by.
    auto valor = [this](const char* nome) {
        auto* e = new EditMoeda(this, 2, true);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setFixedWidth(120);
        return e;
    };
    Label3 = new QLabel(QStringLiteral("Abertura"), this);
    Label4 = new QLabel(QStringLiteral("Vendas"), this);
    Label5 = new QLabel(QStringLiteral("Em Caixa"), this);
    CurrencyEdit1 = valor("CurrencyEdit1");
    CurrencyEdit2 = valor("CurrencyEdit2");
    CurrencyEdit3 = valor("CurrencyEdit3");
    resumo->addWidget(Label3, 0, 0);
    resumo->addWidget(CurrencyEdit1, 0, 1);
    resumo->addWidget(Label4, 1, 0);
    resumo->addWidget(CurrencyEdit2, 1, 1);
    resumo->addWidget(Label5, 2, 0);
    resumo->addWidget(CurrencyEdit3, 2, 1);
    topo->addLayout(resumo);
    coluna->addLayout(topo);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    using F = Db::DisplayFormat;
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    DBGrid1 = new QTableView(PageControl1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The order of the columns matters: RodaLista stretches column 1, the client name, by its
    // index. AbreItens does the same with the product name in the items grid.
    modeloVendas_ = new ModeloDataset(*QRelVendas,
                                      {{QStringLiteral("COD_VENDAS"), QStringLiteral("Cód"), F::Plain, direita},
                                       {QStringLiteral("NOME_CLI"), QStringLiteral("Cliente")},
                                       {QStringLiteral("DATA"), QStringLiteral("Data"), F::Date},
                                       {QStringLiteral("TOTAL"), QStringLiteral("Total (R$)"), F::Money, direita}},
                                      this);
    PreparaGrade(DBGrid1, *QRelVendas, modeloVendas_, 1);
    DBGrid2 = new QTableView(PageControl1);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    modeloItens_ = new ModeloDataset(*Q_Itens_Venda,
                                     {{QStringLiteral("COD_ITEM"), QStringLiteral("Cód"), F::Plain, direita},
                                      {QStringLiteral("NOME_PRO"), QStringLiteral("Produto")},
                                      {QStringLiteral("QUANT_ITEM"), QStringLiteral("Qtd."), F::Quantity, direita},
                                      {QStringLiteral("VALOR_ITEM"), QStringLiteral("Total do Item"), F::Money, direita}},
                                     this);
    PreparaGrade(DBGrid2, *Q_Itens_Venda, modeloItens_, 1);
    PageControl1->addTab(DBGrid1, QStringLiteral("Vendas"));
    PageControl1->addTab(DBGrid2, QStringLiteral("Itens da Venda"));
    coluna->addWidget(PageControl1, 1);
    MenuDaGrade(DBGrid1, this,
                {{QStringLiteral("Excluir Venda"), [this] { ExcluirVenda1Click(); }},
                 {QString(), {}},
                 {QStringLiteral("2ª Via de Cupom"), [this] { SegundaVia1Click(); }}});
    MenuDaGrade(DBGrid2, this, {{QStringLiteral("Excluir produto da venda"), [this] { ExcluirProduto1Click(); }}});

    auto* botoes = new QHBoxLayout();
    auto botao = [this, botoes](const char* nome, const QString& texto, QStyle::StandardPixmap figura) {
        auto* b = new QPushButton(style()->standardIcon(figura), texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setMinimumHeight(32);
        botoes->addWidget(b);
        return b;
    };
    botoes->addStretch(1);
    BtnVis = botao("BtnVis", QStringLiteral("&Visualizar"), QStyle::SP_FileDialogContentsView);
    Button1 = botao("Button1", QStringLiteral("I&mprimir"), QStyle::SP_FileIcon);
    Button2 = botao("Button2", QStringLiteral("Quantidade vendida"), QStyle::SP_FileDialogDetailedView);
    BtnSair = botao("BtnSair", QStringLiteral("&Sair"), QStyle::SP_DialogCloseButton);
    coluna->addLayout(botoes);

    SemBotaoPadrao();
    // The clicked signal fires for the user only, not for setChecked, so code that ticks a box
    // must call the handler itself, as FormShow does.
    connect(CheckCli, &QCheckBox::clicked, this, [this] { guarded([&] { CheckCliClick(); }); });
    connect(CheckTipoVenda, &QCheckBox::clicked, this, [this] { guarded([&] { CheckTipoVendaClick(); }); });
    // Unlike clicked, textChanged also fires when code sets the text, so a client chosen in the
    // search gets its name filled in through this connection.
    connect(EdtCodCli, &QLineEdit::textChanged, this, [this] { guarded([&] { EdtCodCliChange(); }); });
    connect(BtnConsCli, &QPushButton::clicked, this, [this] { guarded([&] { BtnConsCliClick(); }); });
    connect(DBGrid1, &QTableView::clicked, this,
            [this](const QModelIndex& i) { guarded([&] { DBGrid1CellClick(i.row()); }); });
    connect(BtnVis, &QPushButton::clicked, this, [this] { guarded([&] { BtnVisClick(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { guarded([&] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { guarded([&] { Button2Click(); }); });
    connect(BtnSair, &QPushButton::clicked, this, [this] { guarded([&] { BtnSairClick(); }); });
    resize(900, 600);
}

TFrmRelVendas::~TFrmRelVendas() {
    // The client search still open follows this window: it goes first, then the grids,
    // whose models read the queries.
    delete consulta_.data();
    // Deleting the tab widget takes both grids with it, as they are its children. Left to the base
    // class, they could outlive the queries.
    delete PageControl1;
}

// Resets the filters to today, all clients and all payment forms, then shows the summary. The
// sales list itself is not run here.
void TFrmRelVendas::FormShow() {
    // Closing and reopening reads the payment forms afresh. Each entry carries its CODIGO as item
    // data, which RodaLista later uses as the filter value.
    Db::Query& formas = dm_.tb_fpagamentos;
    formas.close();
    formas.open();
    ComboTipoVenda->clear();
    for (int i = 0; i < formas.recordCount(); ++i)
        ComboTipoVenda->addItem(formas.row(i)[u"DESCRICAO"].toString(), formas.row(i)[u"CODIGO"].toInt());
    EdtDataIni->setDate(today());
    EdtDataFin->setDate(today());
    CheckTipoVenda->setChecked(true);
    CheckTipoVendaClick();
    CheckCli->setChecked(true);
    CheckCliClick();
    MostraResumo();
    EdtDataIni->setFocus();
}

void TFrmRelVendas::done(int resultado) {
    QRelVendas->close();
    JanelaComEnter::done(resultado);
}

// Ticking the box clears the client and locks its fields. Unticking only unlocks them: until a
// code is typed, ClienteDoFiltro still treats the empty field as all clients.
void TFrmRelVendas::CheckCliClick() {
    const bool todos = CheckCli->isChecked();
    if (todos) {
        EdtCodCli->clear();
        EdtNomeCli->clear();
    }
    for (QWidget* w : std::initializer_list<QWidget*>{EdtCodCli, EdtNomeCli, BtnConsCli})
        w->setEnabled(!todos);
}

void TFrmRelVendas::CheckTipoVendaClick() {
    const bool todos = CheckTipoVenda->isChecked();
    GroupTipoVenda->setEnabled(!todos);
    // Index -1 means no payment form is chosen. Unticking the box selects the first form, unless
    // the list is empty, in which case RodaLista applies no form filter.
    ComboTipoVenda->setCurrentIndex(todos || ComboTipoVenda->count() == 0 ? -1 : 0);
}

// Runs at every change of the text, so typing 123 looks up 1, then 12, then 123. The name is for
// display; the queries filter by the code alone.
void TFrmRelVendas::EdtCodCliChange() {
    const QString codigo = Trim(EdtCodCli->text());
    if (codigo.isEmpty()) {
        EdtNomeCli->clear();
        return;
    }
    const std::optional<Db::Row> cliente = CrediarioStore(dm_.conexaoA).cliente(codigo);
    EdtNomeCli->setText(cliente ? (*cliente)[u"NOME_CLI"].toString().toUpper() : kNenhum);
}

void TFrmRelVendas::BtnConsCliClick() {
    // One search window at a time: a second click brings the open one to the front. This relies on
    // consulta_ becoming null once the search has deleted itself on closing.
    if (consulta_) {
        consulta_->raise();
        consulta_->activateWindow();
        return;
    }
    consulta_ = new TFrmConsClientes(dm_, this);
    consulta_->setAttribute(Qt::WA_DeleteOnClose);
    consulta_->Tag = TFrmConsClientes::RelatorioVendas;
    consulta_->setChamador(this);
    consulta_->show();
}

// Takes over a client row by writing its code alone; the change of text then makes EdtCodCliChange
// fetch the name.
void TFrmRelVendas::AcompanhaLinha(int, const Db::Row* linha, bool) {
    if (linha && !(*linha)[u"NOME_CLI"].isNull())
        EdtCodCli->setText((*linha)[u"COD_CLI"].toString());
    else
        EdtCodCli->setText(kNenhum);
}

// The result and the output say different things. True with no client means all clients, true with
// a client means filter by it, and false means the typed code could not be used. On false the
// caller must not query, since the empty client would then select everyone.
bool TFrmRelVendas::ClienteDoFiltro(std::optional<qint64>& cliente) const {
    cliente.reset();
    const QString codigo = Trim(EdtCodCli->text());
    if (CheckCli->isChecked() || codigo.isEmpty())
        return true;
    cliente = VendasStore::codigoDigitado(codigo);
    return cliente.has_value();
}

void TFrmRelVendas::RodaLista(Saida saida) {
    std::optional<qint64> cliente;
    const bool valido = ClienteDoFiltro(cliente);
    std::optional<qint64> forma;
    if (!CheckTipoVenda->isChecked() && ComboTipoVenda->currentIndex() >= 0)
        forma = ComboTipoVenda->currentData().toLongLong();
    // Closed before the SQL is replaced, and left closed when the client code is unusable, so the
    // grid comes out empty rather than listing all sales.
    QRelVendas->close();
    if (valido) {
        const VendasStore::Consulta c =
            VendasStore::consultaRelVendas(EdtDataIni->date(), EdtDataFin->date(), cliente, forma);
        QRelVendas->setSql(c.sql);
        QRelVendas->params() = c.params;
        QRelVendas->open();
    }
    modeloVendas_->reload();
    DBGrid1->resizeColumnsToContents();
    // The other columns fit their content, and the client name takes the width left over.
    DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The items on show belonged to the previous list, so passing 0 empties that grid until a sale
    // is clicked.
    AbreItens(0);
    MostraResumo();
    if (saida == Saida::Nenhuma)
        return;
    // The company record is read again for each report, so changes to it appear without reopening
    // the window.
    dm_.tb_empresa.close();
    dm_.tb_empresa.open();
    Report report;
    report.bind(QStringLiteral("Empresa"), dm_.tb_empresa);
    report.bind(QStringLiteral("Vendas"), *QRelVendas);
    const QString modelo = templateInProgramFolder(QStringLiteral("RelVendas.fr3"));
    if (saida == Saida::Previa)
        report.preview(this, modelo);
    else
        report.print(this, modelo);
}

// The final date and today decide whether the summary is visible. When it is hidden the method
// returns before asking the store for figures.
void TFrmRelVendas::MostraResumo() {
    const bool mostra = VendasStore::mostraResumoCaixa(EdtDataFin->date(), today());
    for (QWidget* w : std::initializer_list<QWidget*>{Label3, Label4, Label5, CurrencyEdit1, CurrencyEdit2, CurrencyEdit3})
        w->setVisible(mostra);
    if (!mostra)
        return;
    const VendasStore::ResumoCaixa r = store_.resumoCaixa(EdtDataIni->date(), EdtDataFin->date());
    CurrencyEdit1->setValor(r.abertura);
    CurrencyEdit2->setValor(r.vendas);
    CurrencyEdit3->setValor(r.emCaixa());
}

// Loads the items of one sale; 0 stands for no sale and leaves the query closed. The model is
// reloaded in both cases, otherwise the grid would keep showing the old lines. For example,
// clicking sale 57 sets COD to 57, and the next RodaLista calls this with 0 and clears the grid.
void TFrmRelVendas::AbreItens(qint64 venda) {
    vendaDosItens_ = venda;
    Q_Itens_Venda->close();
    if (venda != 0) {
        Q_Itens_Venda->param(QStringLiteral("COD"), Db::Value(static_cast<long long>(venda)));
        Q_Itens_Venda->open();
    }
    modeloItens_->reload();
    DBGrid2->resizeColumnsToContents();
    DBGrid2->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
}

void TFrmRelVendas::DBGrid1CellClick(int linha) {
    // The row comes from the grid, so it is checked against the query, which may be closed or hold
    // fewer rows.
    if (QRelVendas->isActive() && linha >= 0 && linha < QRelVendas->recordCount())
        AbreItens(QRelVendas->row(linha)[u"COD_VENDAS"].toInt());
}

void TFrmRelVendas::BtnVisClick() { RodaLista(Saida::Previa); }

void TFrmRelVendas::Button1Click() { RodaLista(Saida::Impressao); }

// Previews the quantities sold, independently of the list in the grid. It uses the period and the
// client but not the payment form. An unusable client code binds an empty result, so the report
// opens without product rows.
void TFrmRelVendas::Button2Click() {
    std::optional<qint64> cliente;
    Report report;
    dm_.tb_empresa.close();
    dm_.tb_empresa.open();
    report.bind(QStringLiteral("Empresa"), dm_.tb_empresa);
    if (ClienteDoFiltro(cliente)) {
        const VendasStore::Consulta c = VendasStore::consultaQtdVendida(EdtDataIni->date(), EdtDataFin->date(), cliente);
        report.bindStatement(QStringLiteral("ProdutosVendidos"), dm_.conexaoA, c.sql, c.params);
    } else {
        report.bind(QStringLiteral("ProdutosVendidos"), Db::ResultSet{});
    }
    report.preview(this, templateInInstallFolder(QStringLiteral("RelProdutosVendidos.fr3")));
}

void TFrmRelVendas::BtnSairClick() {
    QRelVendas->close();
    close();
}

// Reads the record the query stands on, not the grid selection. Gives nothing when the query is
// closed or has no current record, and the menu actions then end silently.
std::optional<qint64> TFrmRelVendas::VendaAtual() const {
    if (!QRelVendas->isActive() || QRelVendas->eof())
        return std::nullopt;
    return QRelVendas->field(u"COD_VENDAS").toInt();
}

void TFrmRelVendas::ExcluiVenda(qint64 venda) {
    if (!ExcluiVendaConfirmada(store_, venda))
        return;
    // Runs the list again with the filters as they stand now, which also clears the items of the
    // deleted sale and updates the till summary.
    RodaLista(Saida::Nenhuma);
    showInformation(QStringLiteral("Venda excluida com sucesso!"), kInformacao);
}

void TFrmRelVendas::ExcluirVenda1Click() {
    const std::optional<qint64> venda = VendaAtual();
    if (!venda)
        return;
    if (!askYesNo(QStringLiteral("Confirma a Exclusão?"), kExclusao))
        return;
    ExcluiVenda(*venda);
}

void TFrmRelVendas::ExcluirProduto1Click() {
    if (!Q_Itens_Venda->isActive() || Q_Itens_Venda->eof())
        return;
    const qint64 item = Q_Itens_Venda->field(u"COD_ITEM").toInt();
    // The items belong to the sale last opened by a click, which may differ from the current row
    // of the sales grid, for instance after moving with the arrow keys. The copy also keeps the
    // code for the question at the end.
    const qint64 venda = vendaDosItens_;
    if (!askYesNo(QStringLiteral("Confirma a exclusão do produto?"), kExclusao))
        return;
    VendasStore::ExclusaoItem r{};
    try {
        r = store_.excluiItem(item);
        AbreItens(venda);
    } catch (const Db::Error& e) {
        messageBoxes().show(MessageBoxes::Icon::Error, kInformacao,
                            withDatabaseError(QStringLiteral("Erro ao tentar esxluir o produto da venda!"), e));
        return;
    }
    // The items grid has already been reloaded at this point, so a line that was deleted elsewhere
    // has gone from view when the warning appears.
    if (r == VendasStore::ExclusaoItem::JaExcluido) {
        showWarning(QStringLiteral("Este produto já foi excluído da venda!"), kInformacao);
        return;
    }
    showInformation(QStringLiteral("Produto excluida com sucesso!"), kInformacao);
    // Removing the last item leaves a sale without products, so the user is offered its deletion
    // too. Answering no keeps the empty sale.
    if (r == VendasStore::ExclusaoItem::VendaSemItens
        && askYesNo(QStringLiteral("A venda ficou sem produtos. Excluir a venda?"), kExclusao))
        ExcluiVenda(venda);
}

void TFrmRelVendas::SegundaVia1Click() {
    const std::optional<qint64> venda = VendaAtual();
    if (!venda)
        return;
    // The sale is read from the store by its code, because it may have been deleted since the list
    // was loaded.
    const std::optional<VendaDoCupom> v = store_.vendaDoCupom(*venda);
    if (!v) {
        showWarning(QStringLiteral("A venda N° %1 não foi encontrada!").arg(*venda));
        return;
    }
    // The success message depends on the result of the printing, so a false result ends without
    // it.
    if (ImprimeSegundaVia(40, store_.empresaDoCupom(), *v))
        showInformation(QStringLiteral("O cupom foi impresso com sucesso!"), QStringLiteral("2ª via de cupom"));
}

} // namespace Kordane
