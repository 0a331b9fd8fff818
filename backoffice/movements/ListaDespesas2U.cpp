/*
 * Shows the expenses under one filter at a time: none, a description or a payment date. Opening
 * the window, searching, clearing a field and deleting all end in Abre, which reopens the window's
 * own query, reloads the grid's model and rewrites the count. The caller's query, tb_Despesas, is
 * a separate one: clicks and description searches act on it, so a choice made here reaches the
 * caller. The constructor only builds and connects; the first list is loaded by FormShow.
 */
#include "ListaDespesas2U.h"

#include "GradeDaJanela.h"
#include "Guarded.h"
#include "LetrasMaiusculas.h"
#include "MessageBoxes.h"
#include "ModeloDataset.h"
#include "TeclasPermitidas.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace Kordane {

// Keeps dm and tb_Despesas as references, so both must outlive the window.
TForm_ListaDespesas2::TForm_ListaDespesas2(TDmDados& dm, Db::Query& tb_Despesas, QWidget* parent)
    : ComFormShow<QDialog>(parent), dm_(dm), tb_Despesas_(tb_Despesas), store_(dm.conexaoA) {
    setObjectName(QStringLiteral("Form_ListaDespesas2"));
    setWindowTitle(QStringLiteral("Lista de Despesas"));
    Q_Despesas = new DatasetDaJanela(this, dm.conexaoA);
    Q_Despesas->setObjectName(QStringLiteral("Q_Despesas"));

    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(8, 8, 8, 8);
    auto* filtros = new QGridLayout();
    auto* r1 = new QLabel(QStringLiteral("Descrição"), this);
    edtFiltro = new QLineEdit(this);
    edtFiltro->setObjectName(QStringLiteral("edtFiltro"));
    edtFiltro->setValidator(new LetrasMaiusculas(edtFiltro));
    edtFiltro->setMaxLength(DespesasStore::kDescricao);
    r1->setBuddy(edtFiltro);
    BtnPesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    BtnPesquisar->setObjectName(QStringLiteral("BtnPesquisar"));
    auto* r2 = new QLabel(QStringLiteral("Data do Pagamento"), this);
    edtData = new QLineEdit(this);
    edtData->setObjectName(QStringLiteral("edtData"));
    edtData->setMaxLength(10);
    edtData->setFixedWidth(110);
    edtData->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    r2->setBuddy(edtData);
    filtros->addWidget(r1, 0, 0);
    filtros->addWidget(edtFiltro, 1, 0);
    filtros->addWidget(BtnPesquisar, 1, 1);
    filtros->addWidget(r2, 0, 2);
    filtros->addWidget(edtData, 1, 2);
    filtros->setColumnStretch(0, 1);
    filtros->setColumnMinimumWidth(3, 40);
    BtnApagar = new QPushButton(QStringLiteral("  Apagar"), this);
    BtnApagar->setObjectName(QStringLiteral("BtnApagar"));
    filtros->addWidget(BtnApagar, 1, 4);
    coluna->addLayout(filtros);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    using F = Db::DisplayFormat;
    modelo_ = new ModeloDataset(*Q_Despesas,
                                {{QStringLiteral("Descricao"), QStringLiteral("Descrição")},
                                 {QStringLiteral("Tipo"), QStringLiteral("Tipo")},
                                 {QStringLiteral("valor"), QStringLiteral("Valor"), F::Money,
                                  Qt::AlignRight | Qt::AlignVCenter},
                                 {QStringLiteral("FormaPgto"), QStringLiteral("Forma Pgto")},
                                 {QStringLiteral("NData"), QStringLiteral("Data")},
                                 {QStringLiteral("dtPgto"), QStringLiteral("Data Pgto")},
                                 {QStringLiteral("CaixaRetirar"), QStringLiteral("Retirado Caixa")},
                                 {QStringLiteral("Fornecedor"), QStringLiteral("Fornecedor")}},
                                this);
    // Column 7 is Fornecedor, counted from 0. Abre stretches the same section by number, so adding
    // or moving a column means changing both places.
    PreparaGrade(DBGrid1, *Q_Despesas, modelo_, 7);
    coluna->addWidget(DBGrid1, 1);
    lblContador = new QLabel(this);
    lblContador->setObjectName(QStringLiteral("lblContador"));
    QFont negrito = lblContador->font();
    negrito.setBold(true);
    lblContador->setFont(negrito);
    coluna->addWidget(lblContador);

    // A QDialog lets Enter press an auto-default button. Here Enter in the two fields starts their
    // own search, so no button may take it. The loop has to run after the last button is created,
    // or that one would be missed.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    TeclasPermitidas::em(edtData, QStringLiteral("0123456789"));
    edtFiltro->installEventFilter(this);
    edtData->installEventFilter(this);
    connect(BtnPesquisar, &QPushButton::clicked, this, [this] { guarded([&] { BtnPesquisarClick(); }); });
    connect(BtnApagar, &QPushButton::clicked, this, [this] { guarded([&] { BtnApagarClick(); }); });
    // Emptying either field lists everything again, even if the other one still holds text:
    // filters are not combined.
    connect(edtFiltro, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.isEmpty())
            guarded([&] { Abre(DespesasStore::Filtro::Nenhum); });
    });
    connect(edtData, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.isEmpty())
            guarded([&] { Abre(DespesasStore::Filtro::Nenhum); });
    });
    connect(DBGrid1, &QTableView::clicked, this, [this] { guarded([&] { DBGrid1CellClick(); }); });
    CliqueDuplo::em(DBGrid1->viewport(), [this] { close(); });
    resize(900, 480);
}

// The grid goes first: its model reads the query.
TForm_ListaDespesas2::~TForm_ListaDespesas2() { delete DBGrid1; }


void TForm_ListaDespesas2::FormShow() {
    tb_Despesas_.refresh();
    Abre(DespesasStore::Filtro::Nenhum);
    edtFiltro->setFocus();
}

// Remembers the filter and its values so that BtnApagarClick can repeat the same list after a
// delete. The list and the count are separate calls, and both must get the same three arguments
// for the label to match the grid.
void TForm_ListaDespesas2::Abre(DespesasStore::Filtro filtro, const QString& descricao, QDate dia) {
    filtro_ = filtro;
    descricao_ = descricao;
    data_ = dia;
    DespesasStore::abreLista(*Q_Despesas, filtro, descricao, dia);
    // The model is reloaded once the query is open again, and the widths are measured after that,
    // on the new rows.
    modelo_->reload();
    DBGrid1->resizeColumnsToContents();
    DBGrid1->horizontalHeader()->setSectionResizeMode(7, QHeaderView::Stretch);
    lblContador->setText(DespesasStore::contador(store_.conta(filtro, descricao, dia)));
}

void TForm_ListaDespesas2::BtnPesquisarClick() {
    const QString texto = edtFiltro->text();
    if (texto.isEmpty()) {
        Abre(DespesasStore::Filtro::Nenhum);
        return;
    }
    // The text is used as typed, without trimming. The first call fills the grid; the second works
    // on the caller's query with the same text.
    Abre(DespesasStore::Filtro::Descricao, texto);
    DespesasStore::primeiraComDescricao(tb_Despesas_, texto);
}

// Runs on Enter in the date field, not when the field gains focus. "05/03/2024" lists the payments
// of 5 March 2024, while "31/02/2024" or a half-typed date leaves the current list and filter as
// they are.
void TForm_ListaDespesas2::edtDataEnter() {
    const QDate dia = QDate::fromString(edtData->text(), QStringLiteral("dd/MM/yyyy"));
    if (!dia.isValid())
        return; // a text that is no date changes nothing
    Abre(DespesasStore::Filtro::DataPagamento, QString(), dia);
}

void TForm_ListaDespesas2::DBGrid1CellClick() {
    if (!Q_Despesas->isActive() || Q_Despesas->eof())
        return;
    // The id comes from the query's current row, not from the clicked index, so the query must
    // already stand on the row that was clicked.
    DespesasStore::porId(tb_Despesas_, Q_Despesas->field(u"id").toInt());
}

void TForm_ListaDespesas2::BtnApagarClick() {
    if (!Q_Despesas->isActive() || Q_Despesas->eof() || !DBGrid1->currentIndex().isValid())
        return;
    // Read before the question is asked, so the delete uses the row that was current when the
    // button was pressed.
    const qint64 id = Q_Despesas->field(u"id").toInt();
    if (!askYesNo(QStringLiteral("Deseja Excluir essa Despesa?"), QStringLiteral("Excluir")))
        return;
    // Only a database error is reported here, and the list then stays as it was. Other exceptions
    // go on to the guarded call in the button's connection.
    try {
        store_.exclui(id);
    } catch (const Db::Error& e) {
        showDatabaseError(QStringLiteral("Não foi possível excluir a despesa."), e);
        return;
    }
    Abre(filtro_, descricao_, data_);
    showWarning(QStringLiteral("Despesa Excluida Com Sucesso"), QStringLiteral("Excluir"));
}

void TForm_ListaDespesas2::keyPressEvent(QKeyEvent* event) {
    if (!EscFechaAJanela(this, event))
        QDialog::keyPressEvent(event);
}

// Returning true consumes Enter once its search has run; every other key goes on to the field.
bool TForm_ListaDespesas2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* tecla = static_cast<QKeyEvent*>(event);
    const bool enter = ehEnter(tecla);
    if (watched == edtFiltro && enter) {
        guarded([&] { BtnPesquisarClick(); });
        return true;
    }
    if (watched == edtData) {
        if (enter) {
            guarded([&] { edtDataEnter(); });
            return true;
        }
        // The slashes of dd/mm/yyyy come by themselves.
        const QString texto = tecla->text();
        // Runs before the field receives the digit. With "05" and the cursor at 2, typing 0 first
        // makes "05/" and then "05/0"; at length 5, "05/03" gains its second slash the same way.
        // Only a digit at the end of the text triggers it, so Backspace can remove a slash without
        // it coming back.
        const int n = static_cast<int>(edtData->text().size());
        if (!texto.isEmpty() && texto.front().isDigit() && (n == 2 || n == 5) && edtData->cursorPosition() == n)
            edtData->insert(QStringLiteral("/"));
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace Kordane
