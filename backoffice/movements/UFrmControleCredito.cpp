/*
 * Shows the open credit sales of one client, settles them and prints a receipt copy. A client
 * code, typed or handed over by the client search through AcompanhaLinha, goes through
 * EdtCodcLIChange, which finds the client and has AbreLista fill the grid and the total, or
 * FechaLista empty them. The settlement buttons gather sale codes from the loaded rows and pass
 * them to Baixa, which stores the settlement and loads the list again. cliente_ and spCodVenda
 * hold the client loaded and the sale last clicked, with 0 for none.
 */
#include "UFrmControleCredito.h"

#include "Clock.h"
#include "CupomRetaguarda.h"
#include "DbError.h"
#include "EditMoeda.h"
#include "GradeDaJanela.h"
#include "Guarded.h"
#include "MessageBoxes.h"
#include "ModeloDataset.h"
#include "NumberFormat.h"
#include "UFrmConsClientes.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace Kordane {

namespace {

const QString kBaixa = QStringLiteral("Baixa de venda");

} // namespace

// Builds the widgets first and connects the handlers last, so building the window triggers none of
// them. The list stays closed until a client is found.
TFrmControleCredito::TFrmControleCredito(TDmDados& dm, int codUsuario, QWidget* parent)
    : JanelaComEnter(parent), SpCod_Usuario(codUsuario), dm_(dm), store_(dm.conexaoA), vendas_(dm.conexaoA) {
    setObjectName(QStringLiteral("FrmControleCredito"));
    setWindowTitle(QStringLiteral("Controle de Crediário"));
    // The query waits for its cod parameter, which AbreLista sets before opening it.
    Q_crediario = new DatasetDaJanela(this, dm.conexaoA, CrediarioStore::kLista);
    Q_crediario->setObjectName(QStringLiteral("Q_crediario"));

    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(8, 8, 8, 8);
    auto* grupoCliente = new QGroupBox(QStringLiteral("Cliente"), this);
    auto* lc = new QHBoxLayout(grupoCliente);
    EdtCodcLI = new QLineEdit(grupoCliente);
    EdtCodcLI->setObjectName(QStringLiteral("EdtCodcLI"));
    EdtCodcLI->setFixedWidth(80);
    EdtNomecli = new QLineEdit(grupoCliente);
    EdtNomecli->setObjectName(QStringLiteral("EdtNomecli"));
    EdtNomecli->setReadOnly(true);
    EdtNomecli->setMaxLength(50);
    EdtNomecli->setFocusPolicy(Qt::NoFocus);
    BtnConsCli = BotaoConsultaCliente(grupoCliente);
    lc->addWidget(new QLabel(QStringLiteral("Código"), grupoCliente));
    lc->addWidget(EdtCodcLI);
    lc->addWidget(EdtNomecli, 1);
    lc->addWidget(BtnConsCli);
    coluna->addWidget(grupoCliente);

    auto* grupoLista = new QGroupBox(QStringLiteral("Lista de Compras em aberto"), this);
    auto* ll = new QVBoxLayout(grupoLista);
    DBGrid1 = new QTableView(grupoLista);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    using F = Db::DisplayFormat;
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    modelo_ = new ModeloDataset(*Q_crediario,
                                {{QStringLiteral("cod_vendas"), QStringLiteral("Código"), F::Plain, direita},
                                 {QStringLiteral("data"), QStringLiteral("Data Vend."), F::Date},
                                 {QStringLiteral("total"), QStringLiteral("Total R$"), F::Money, direita},
                                 {QStringLiteral("descricao"), QStringLiteral("Forma de Pgto")}},
                                this);
    PreparaGrade(DBGrid1, *Q_crediario, modelo_, 3);
    // Several rows may be selected at once: BitBtn1Click settles the whole selection, while
    // BitBtn3Click prints the row last clicked.
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ll->addWidget(DBGrid1);
    coluna->addWidget(grupoLista, 1);

    auto* baixo = new QHBoxLayout();
    auto* grupoTotal = new QGroupBox(QStringLiteral("Total em Aberto"), this);
    auto* lt = new QHBoxLayout(grupoTotal);
    EdtTotal = new EditMoeda(grupoTotal, 2, true);
    EdtTotal->setObjectName(QStringLiteral("EdtTotal"));
    EdtTotal->setReadOnly(true);
    EdtTotal->setFocusPolicy(Qt::NoFocus);
    QFont grande = EdtTotal->font();
    grande.setPointSize(grande.pointSize() + 4);
    grande.setBold(true);
    EdtTotal->setFont(grande);
    lt->addWidget(EdtTotal);
    Edit1 = new EditMoeda(grupoTotal, 2, false);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setFocusPolicy(Qt::NoFocus);
    Edit1->setToolTip(QStringLiteral("Total da venda selecionada"));
    lt->addWidget(Edit1);
    baixo->addWidget(grupoTotal, 1);
    auto botao = [this, baixo](const char* nome, const QString& texto, QStyle::StandardPixmap figura) {
        auto* b = new QPushButton(style()->standardIcon(figura), texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setMinimumHeight(34);
        baixo->addWidget(b, 0, Qt::AlignBottom);
        return b;
    };
    BitBtn1 = botao("BitBtn1", QStringLiteral("Baixar Venda"), QStyle::SP_DialogApplyButton);
    BitBtn2 = botao("BitBtn2", QStringLiteral("Baixar Todas Vendas"), QStyle::SP_DialogYesButton);
    BitBtn3 = botao("BitBtn3", QStringLiteral(" IMPRIMIR CUPOM"), QStyle::SP_FileIcon);
    coluna->addLayout(baixo);

    Memo2 = new QPlainTextEdit(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setReadOnly(true);
    Memo2->hide();

    SemBotaoPadrao();
    connect(EdtCodcLI, &QLineEdit::textChanged, this, [this] { guarded([&] { EdtCodcLIChange(); }); });
    connect(BtnConsCli, &QPushButton::clicked, this, [this] { guarded([&] { BtnConsCliClick(); }); });
    connect(DBGrid1, &QTableView::clicked, this,
            [this](const QModelIndex& i) { guarded([&] { DBGrid1CellClick(i.row()); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { guarded([&] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { guarded([&] { BitBtn2Click(); }); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { guarded([&] { BitBtn3Click(); }); });
    resize(760, 520);
}

// The grid goes first: its model reads the query, one of the children freed after.
TFrmControleCredito::~TFrmControleCredito() { delete DBGrid1; }

// EdtCodcLIChange returns at once on empty text, so clearing the code does not empty the list;
// FechaLista is called for that. It leaves Edit1 alone, which is why Edit1 is zeroed apart.
void TFrmControleCredito::FormShow() {
    EdtCodcLI->clear();
    EdtNomecli->clear();
    Edit1->setText(QStringLiteral("0,00"));
    FechaLista();
    EdtCodcLI->setFocus();
}

void TFrmControleCredito::done(int resultado) {
    Q_crediario->close();
    dm_.QConsCliente.close();
    JanelaComEnter::done(resultado);
}

// Puts the window in its no-client state. With the query closed the settlement buttons return
// without acting, and with spCodVenda at 0 so does the print button. The model reloads after the
// close so that the grid drops the former client's rows.
void TFrmControleCredito::FechaLista() {
    cliente_ = 0;
    spCodVenda = 0;
    Q_crediario->close();
    modelo_->reload();
    EdtTotal->setText(QStringLiteral("0,00"));
}

// Expects cliente_ to be set. The model reloads only after the query has been opened with the new
// parameter. spCodVenda goes to 0 because the sale clicked earlier may not be in the new list;
// printing needs a new click.
void TFrmControleCredito::AbreLista() {
    spCodVenda = 0;
    Q_crediario->close();
    Q_crediario->param(QStringLiteral("cod"), Db::Value(static_cast<long long>(cliente_)));
    Q_crediario->open();
    modelo_->reload();
    DBGrid1->clearSelection();
    DBGrid1->setCurrentIndex(QModelIndex());
    DBGrid1->resizeColumnsToContents();
    DBGrid1->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    EdtTotal->setValor(store_.totalEmAberto(cliente_));
    // An empty list has no row 0 to read, so the amount is zero; otherwise the first sale's total
    // stands until a row is clicked.
    Edit1->setValor(Q_crediario->isEmpty() ? Money() : Q_crediario->row(0)[u"total"].toMoney());
}

// Runs at each change of the text, so typing 12 looks up client 1 first and then client 12; a hit
// loads that client's list and a miss empties it. cliente_ must be set before AbreLista, which
// uses it for both the query and the total.
void TFrmControleCredito::EdtCodcLIChange() {
    if (EdtCodcLI->text().isEmpty())
        return;
    const std::optional<Db::Row> cliente = store_.cliente(EdtCodcLI->text());
    if (!cliente) {
        EdtNomecli->setText(QStringLiteral("NÃO ENCONTRADO"));
        FechaLista();
        Edit1->setText(QStringLiteral("0,00"));
        return;
    }
    EdtNomecli->setText((*cliente)[u"NOME_CLI"].toString());
    cliente_ = (*cliente)[u"COD_CLI"].toInt();
    AbreLista();
}

void TFrmControleCredito::BtnConsCliClick() {
    TFrmConsClientes consulta(dm_, this);
    consulta.Tag = TFrmConsClientes::ControleCredito;
    consulta.setChamador(this);
    consulta.exec();
    consulta.hide();
}

// The last argument is ignored: a row is loaded as soon as it is reported, chosen or not. Writing
// the code fires textChanged, so EdtCodcLIChange does the loading. A null row leaves the client as
// it is.
void TFrmControleCredito::AcompanhaLinha(int, const Db::Row* linha, bool) {
    if (linha)
        EdtCodcLI->setText((*linha)[u"COD_CLI"].toString());
}

// The bounds are checked before the row is read. The sale kept here is the one BitBtn3Click
// prints.
void TFrmControleCredito::DBGrid1CellClick(int linha) {
    if (!Q_crediario->isActive() || linha < 0 || linha >= Q_crediario->recordCount())
        return;
    const Db::Row& r = Q_crediario->row(linha);
    Edit1->setValor(r[u"total"].toMoney());
    spCodVenda = r[u"cod_vendas"].toInt();
}

// Expects at least one sale; both callers check that. The list is loaded again after a database
// error as well, so the grid shows what the database holds. The wait cursor is taken off before
// each message, since the override would cover the message box too.
void TFrmControleCredito::Baixa(const std::vector<qint64>& vendas, const QString& sucesso) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        store_.baixa(vendas, SpCod_Usuario, today());
    } catch (const Db::Error& e) {
        QApplication::restoreOverrideCursor();
        showDatabaseError(QStringLiteral("Erro ao realizar a baixa da venda!"), e);
        AbreLista();
        return;
    }
    AbreLista();
    QApplication::restoreOverrideCursor();
    messageBoxes().show(MessageBoxes::Icon::Question, kBaixa, sucesso);
}

void TFrmControleCredito::BitBtn1Click() {
    if (!Q_crediario->isActive())
        return; // no client loaded
    std::vector<qint64> vendas;
    // The selection decides here, not the row last clicked; indexes beyond the loaded records are
    // skipped.
    for (const QModelIndex& i : DBGrid1->selectionModel()->selectedRows())
        if (i.row() < Q_crediario->recordCount())
            vendas.push_back(Q_crediario->row(i.row())[u"cod_vendas"].toInt());
    if (vendas.empty()) {
        showWarning(QStringLiteral("Selecione ao menos uma venda!"), kBaixa);
        return;
    }
    if (!askYesNo(QStringLiteral("Deseja realmente realizar a baixa da venda?"), kBaixa))
        return;
    Baixa(vendas, QStringLiteral("A venda foi pagas com sucesso!"));
}

void TFrmControleCredito::BitBtn2Click() {
    if (!Q_crediario->isActive() || Q_crediario->isEmpty())
        return;
    if (!askYesNo(QStringLiteral("Deseja realmente realizar a baixa de todas as venda?"), kBaixa))
        return;
    std::vector<qint64> vendas;
    // Takes the list as it was loaded, so a sale made elsewhere since then is left out.
    for (int i = 0; i < Q_crediario->recordCount(); ++i)
        vendas.push_back(Q_crediario->row(i)[u"cod_vendas"].toInt());
    Baixa(vendas, QStringLiteral("Todas as vendas foram pagas com sucesso!"));
}

void TFrmControleCredito::BitBtn3Click() {
    if (spCodVenda == 0)
        return;
    const std::optional<VendaDoCupom> venda = vendas_.vendaDoCupom(spCodVenda);
    if (!venda) {
        showWarning(QStringLiteral("A venda N° %1 não foi encontrada!").arg(spCodVenda));
        return;
    }
    // The balance on the receipt is the text of EdtTotal, the open total as of the last load.
    ImprimeCupomCredito(40, vendas_.empresaDoCupom(), *venda, EdtTotal->text(), Memo2);
}

} // namespace Kordane
