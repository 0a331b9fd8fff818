/*
 * Searches the products by name, state and order, and hands the barcode of the picked one to the
 * opener. Typing only turns the text into capitals; Enter in the name field clicks an unseen
 * button, whose handler sets the statement and its parameters, opens QProd and shows the result.
 * The grid's current row and the query's current record are kept in step, and registroAtualMudou
 * reports each such move. Enter or a double-click in the grid picks the row and closes the window.
 */
#include "UFrmConsProduto.h"

#include "Guarded.h"
#include "LookupWindow.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace Pellion {

TFrmConsProduto::TFrmConsProduto(Db::Query& qprod, QWidget* parent) : QDialog(parent), QProd(qprod) {
    setObjectName(QStringLiteral("FrmConsProduto"));
    setWindowTitle(QStringLiteral("LISTA DE PRODUTOS"));
    LookupWindow::setUp(*this, 845, 480);

    auto* nome = LookupWindow::searchBox(this, QStringLiteral("Digite o nome do produto"), EdtCons);
    auto* estado = LookupWindow::radioRow(
        this, {{RdgAtivo, "Ativos", "RdgAtivo"}, {RdgInativo, "Desativados", "RdgInativo"}, {RdgTodos, "Todos", "RdgTodos"}});
    // The state and order choices count from the first search on; the opening list in FormShow
    // does not look at them.
    RdgAtivo->setChecked(true);
    auto* ordem = LookupWindow::radioRow(this, {{RdgCresc, "Crescente", "RdgCresc"}, {RdgDecresc, "Decrescente", "RdgDecresc"}});
    RdgDecresc->setChecked(true);

    using Db::DisplayFormat;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // The second list has one number per column, in the same order, so a new column needs an entry
    // in both.
    StringGrid1 = LookupWindow::grid(this, modelo_,
                                     {{QStringLiteral("COD_PRO"), QStringLiteral("Códgo"), DisplayFormat::Plain, right},
                                      {QStringLiteral("CODIGO_BARRA_PRO"), QStringLiteral("Cód. Barras")},
                                      {QStringLiteral("NOME_PRO"), QStringLiteral("Nome do Produto")},
                                      {QStringLiteral("QUANT_ESTOQ"), QStringLiteral("Qtd."), DisplayFormat::Quantity, right},
                                      {QStringLiteral("PRECO_VAREJO"), QStringLiteral("Preço Varejo"), DisplayFormat::Money, right},
                                      {QStringLiteral("PRECO_PROMOCAO"), QStringLiteral("Preço Promoção"), DisplayFormat::Money,
                                       right},
                                      {QStringLiteral("DATA_VALIDADE"), QStringLiteral("Validade"), DisplayFormat::Date}},
                                     {50, 140, 300, 0, 100, 100, 90});

    // It carries the search; it is never seen.
    btnPesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    // In a dialog, Enter may press an auto-default button; here eventFilter alone decides what
    // Enter does. Without focus the button is also skipped by Tab, and being in no layout it stays
    // at its place outside the window.
    btnPesquisar->setAutoDefault(false);
    btnPesquisar->setDefault(false);
    btnPesquisar->setFocusPolicy(Qt::NoFocus);
    btnPesquisar->setGeometry(-200, -200, 80, 24);

    auto* escolhas = new QHBoxLayout;
    escolhas->addWidget(nome, 1);
    escolhas->addWidget(estado);
    escolhas->addWidget(ordem);
    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(10, 8, 10, 10);
    corpo->addLayout(escolhas);
    corpo->addWidget(StringGrid1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(LookupWindow::header(this, QStringLiteral("LISTA DE PRODUTOS")));
    layout->addLayout(corpo, 1);

    connect(EdtCons, &QLineEdit::textChanged, this, [this] { EdtConsChange(); });
    // Changing a choice does not search. It only returns to the name field, where Enter runs the
    // search with the new choice.
    for (QRadioButton* r : {RdgAtivo, RdgInativo, RdgTodos, RdgCresc, RdgDecresc})
        connect(r, &QRadioButton::clicked, this, [this] { voltaAoTexto(); });
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { guarded([this] { btnPesquisarClick(); }); });
    connect(StringGrid1, &QTableView::doubleClicked, this, [this] { guarded([this] { StringGrid1DblClick(); }); });
    // A view gets a new selection model whenever its model is replaced, so this connection holds
    // only while the grid keeps modelo_.
    connect(StringGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && current.row() < QProd.recordCount()) {
                    QProd.setRecNo(current.row());
                    emit registroAtualMudou();
                }
            });
    EdtCons->installEventFilter(this);
    StringGrid1->installEventFilter(this);
    modelo_.setQuery(&QProd);
}

// The inner joins leave out a product whose section, brand or either unit is missing; a missing
// group or subgroup does not, as those are left joins.
QString TFrmConsProduto::sqlBase() {
    return QStringLiteral("SELECT  P.*,  S.NOME_SEC,  SG.DESCRICAO,  SGS.DESCRICAO,  UE.DESCRICAO AS UND_ENTRADA,  US.DESCRICAO AS UND_SAIDA,  MARCAS.DESCRICAO"
                          " FROM  PRODUTO P"
                          "  INNER JOIN SECAO S ON (P.COD_SEC = S.COD_SEC)"
                          "  INNER JOIN UNIDADE_MEDIDA UE ON (P.COD_UNI_ENT = UE.CODIGO)"
                          "  INNER JOIN UNIDADE_MEDIDA US ON (P.COD_UNI_SAI = US.CODIGO)"
                          "  LEFT OUTER JOIN SECAO_GRUPO SG ON (P.COD_SEC = SG.COD_SEC)  AND (P.COD_GRUP = SG.COD_GRUPO)"
                          "  LEFT OUTER JOIN SECAO_GRUPO_SUBGRUPO SGS ON (P.COD_SEC = SGS.COD_SEC)  AND (P.COD_GRUP = SGS.COD_GRUPO)  AND (P.COD_SGRUP = SGS.COD_SUBGRUPO)"
                          "  INNER JOIN MARCAS ON (P.COD_MARC = MARCAS.CODIGO)");
}

Db::PagedStatement TFrmConsProduto::sqlPesquisa(const QString& ativo, bool crescente) {
    return LookupWindow::nameSearch(sqlBase(), QStringLiteral("P.ATIVO_PRO"), QStringLiteral("P.NOME_PRO"),
                                    QStringLiteral("P.COD_PRO"), !ativo.isEmpty(), crescente,
                                    {QStringLiteral("PRODUTO P"), QStringLiteral("idx_produto_nome"),
                                     QStringLiteral("idx_produto_nome_desc")});
}

void TFrmConsProduto::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for example when a minimised window is
    // restored; it must not reset the focus and the list.
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

void TFrmConsProduto::FormShow() {
    // The first time every product is listed; afterwards the last search's result.
    if (!QProd.isActive()) {
        QProd.setPaged(LookupWindow::everyRow(sqlBase(), QStringLiteral("P.COD_PRO")));
        QProd.open();
    }
    mostraResultado();
    EdtCons->setFocus();
}

// setText fires textChanged again, so this runs nested once: typing "a" sets "A", and the inner
// call finds the text already in capitals and stops there. Without the comparison it would depend
// on setText to end the recursion.
void TFrmConsProduto::EdtConsChange() {
    const QString maiusculas = QLocale().toUpper(EdtCons->text());
    if (maiusculas != EdtCons->text())
        EdtCons->setText(maiusculas);
    EdtCons->setCursorPosition(static_cast<int>(EdtCons->text().size()));
}

void TFrmConsProduto::btnPesquisarClick() {
    const QString ativo = RdgAtivo->isChecked() ? QStringLiteral("S") : RdgInativo->isChecked() ? QStringLiteral("N") : QString();
    QProd.setPaged(sqlPesquisa(ativo, RdgCresc->isChecked()));
    if (!ativo.isEmpty())
        QProd.param(QStringLiteral("ATIVO"), ativo);
    // The text may stand anywhere in the name: ARROZ becomes %ARROZ%. A blank field becomes %% and
    // so filters nothing by text.
    QProd.param(QStringLiteral("NOME"), QLatin1Char('%') + EdtCons->text() + QLatin1Char('%'));
    QProd.open();
    mostraResultado();
    // Lets the grid paint the result before the focus moves; keys and clicks stay queued
    // meanwhile, so no second search or pick starts in the middle of this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // With no result the focus stays in the name field, ready for another text.
    if (!QProd.isEmpty())
        StringGrid1->setFocus();
}

void TFrmConsProduto::StringGrid1DblClick() {
    const QModelIndex atual = StringGrid1->currentIndex();
    if (!atual.isValid() || atual.row() >= QProd.recordCount())
        return;
    QProd.setRecNo(atual.row());
    // Read before the signal goes out, since a slot may move the query to another record. With Tag
    // other than 0 the window closes without handing anything over.
    const QString codigoBarra = QProd.field(u"CODIGO_BARRA_PRO").toString();
    if (Tag == 0)
        emit produtoEscolhido(codigoBarra);
    accept();
}

void TFrmConsProduto::mostraResultado() {
    // Taken before the reload, which can disturb the current row. Record 4 selects row 4 again,
    // and -1, no current record, selects row 0. Selecting a row reports the change through
    // currentRowChanged; an empty result has no row to select, so the signal is sent by hand.
    const int atual = QProd.recNo();
    modelo_.reload();
    if (QProd.isEmpty())
        emit registroAtualMudou();
    else
        StringGrid1->setCurrentIndex(modelo_.index(atual < 0 ? 0 : atual, 0));
}

void TFrmConsProduto::voltaAoTexto() {
    EdtCons->setFocus();
    // With nothing selected and the cursor at the end, the next key adds to the text instead of
    // replacing it.
    EdtCons->deselect();
    EdtCons->setCursorPosition(static_cast<int>(EdtCons->text().size()));
}

void TFrmConsProduto::keyPressEvent(QKeyEvent* event) {
    // Esc, like the close button, leaves without a pick.
    QDialog::keyPressEvent(event);
}

bool TFrmConsProduto::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == EdtCons)
                btnPesquisar->click();
            else if (watched == StringGrid1)
                guarded([this] { StringGrid1DblClick(); });
            // Enter is used up even when no row was picked, so the dialog's own handling of the
            // key never sees it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace Pellion
