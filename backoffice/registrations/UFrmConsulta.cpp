/*
 * Turns the description of a search into a working dialog. MontaJanela builds the inputs and the
 * grid; Pesquisa gathers the inputs into a request, MontaConsulta makes the statement and its
 * parameters from it, and MostraDados shows the opened query. Rows go back to the opener through
 * Entrega, at a change of the grid's current row or at a double-click, under the rules that match
 * Tag. Tag and chamador_ therefore have to be set before the dialog is shown. The query's record
 * and the grid's current row are kept in step by LinhaMudou, which recarregando_ silences during a
 * reload.
 */
#include "UFrmConsulta.h"

#include "GrupoDeOpcoes.h"
#include "Guarded.h"
#include "LetrasMaiusculas.h"
#include "MessageBoxes.h"
#include "ModeloDataset.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace Kordane {

// Empty defaults, so that an opener overrides just the calls its rules lead to. One that leaves
// out TextoDoCampo supplies empty text as the context of the search.
void ChamadorDaConsulta::CarregaParaAlterar(const QString&) {}
void ChamadorDaConsulta::RecebeCampos(int, const CamposDaConsulta&) {}
void ChamadorDaConsulta::AcompanhaLinha(int, const Db::Row*, bool) {}
QString ChamadorDaConsulta::TextoDoCampo(const QString&) const { return QString(); }

// Makes typed text literal inside a like pattern: 50%_A becomes 50\%\_A. The backslash is escaped
// in the same pass, so those added here are not doubled.
QString escapaPadrao(const QString& texto) {
    QString s;
    s.reserve(texto.size());
    for (QChar c : texto) {
        if (c == u'\\' || c == u'%' || c == u'_')
            s += u'\\';
        s += c;
    }
    return s;
}

namespace {

// One condition after another: the first with "where", the next ones with "and".
class Condicoes {
public:
    void add(const QString& condicao) { partes_ << condicao; }
    // Gives an empty string for no conditions, and for two of them " where a = :A and b = :B". The
    // leading space lets it follow the base statement directly, which must not end in a where
    // clause of its own.
    QString sql() const {
        return partes_.isEmpty() ? QString() : QStringLiteral(" where ") + partes_.join(QStringLiteral(" and "));
    }

private:
    QStringList partes_;
};

} // namespace

// The positions are fixed: 0 key word, 1 name, 2 code. A description that uses this list counts
// its modoInicial by them, and the code mode is also what gives MontaConsulta the key it needs for
// paging.
QVector<ModoConsulta> modosPalavraNomeCodigo(const QString& nome, const QString& chave) {
    ModoConsulta palavra{QStringLiteral("Palavra Chave"), Comparacao::Contem, nome, {nome}, {}, false, {}, {}};
    ModoConsulta comeca{QStringLiteral("Nome"), Comparacao::ComecaCom, nome, {nome}, {}, false, {}, {}};
    ModoConsulta codigo{QStringLiteral("Código"), Comparacao::Codigo, chave, {}, {chave}, false, {}, {}};
    return {palavra, comeca, codigo};
}

// Works from its two arguments alone and opens nothing. What the user typed travels as parameters,
// while column names come from the description. Conversion errors are left to the caller; Pesquisa
// catches EConvertError.
ConsultaMontada MontaConsulta(const DescricaoConsulta& d, const PedidoConsulta& p) {
    ConsultaMontada m;
    Condicoes onde;
    // 0 asks for "S" and 1 for "N". 2, the third option, and -1, sent when the window has no such
    // group, add no condition.
    if (!d.colunaAtivo.isEmpty() && (p.ativo == 0 || p.ativo == 1)) {
        onde.add(d.colunaAtivo + QStringLiteral(" = :ATIVO"));
        m.params.set(QStringLiteral("ATIVO"), p.ativo == 0 ? QStringLiteral("S") : QStringLiteral("N"));
    }
    // Context columns get numbered parameters: texts 3 and 7 become CTX0 = 3 and CTX1 = 7. A text
    // the opener did not supply is converted as empty instead of being skipped, since dropping its
    // condition would widen the search to other sections or groups.
    for (int i = 0; i < d.colunasContexto.size(); ++i) {
        const QString& coluna = d.colunasContexto[i];
        const QString nome = QStringLiteral("CTX%1").arg(i);
        onde.add(coluna + QStringLiteral(" = :") + nome);
        m.params.set(nome, StrToInt(i < p.contexto.size() ? p.contexto[i] : QString()));
    }

    // A combo without a selection gives -1 and lands on semModo.
    const ModoConsulta& modo = p.modo >= 0 && p.modo < d.modos.size() ? d.modos[p.modo] : d.semModo;
    const QString aparado = Trim(p.texto);
    QStringList ordem = modo.ordem;
    switch (modo.comparacao) {
    case Comparacao::Contem:
    case Comparacao::ComecaCom: {
        // AB becomes %AB% for Contem and AB% for ComecaCom; an empty text leaves a pattern that
        // any non-null name matches. When the mode does not trim, a trailing space counts as part
        // of the name sought.
        const QString texto = escapaPadrao(modo.aparado ? aparado : p.texto);
        onde.add(modo.coluna + QStringLiteral(" like :TEXTO"));
        m.params.set(QStringLiteral("TEXTO"), modo.comparacao == Comparacao::Contem
                                                  ? QStringLiteral("%") + texto + QStringLiteral("%")
                                                  : texto + QStringLiteral("%"));
        break;
    }
    case Comparacao::Codigo:
        // An empty code means the whole list and not code 0: there is no condition, and the mode's
        // order for an empty text takes over.
        if (aparado.isEmpty()) {
            ordem = modo.ordemSemTexto;
        } else {
            onde.add(modo.coluna + QStringLiteral(" = :COD"));
            m.params.set(QStringLiteral("COD"), StrToInt(aparado));
        }
        break;
    case Comparacao::Igual:
        if (aparado.isEmpty()) {
            ordem = modo.ordemSemTexto;
        } else {
            onde.add(modo.coluna + QStringLiteral(" = :VALOR"));
            m.params.set(QStringLiteral("VALOR"), aparado);
        }
        break;
    case Comparacao::Fixo:
    case Comparacao::Cpf:
    case Comparacao::Cnpj:
        // These three add their condition even when nothing was typed. Fixo ignores the text and
        // compares with the mode's own value, while the other two format the trimmed text first.
        onde.add(modo.coluna + QStringLiteral(" = :VALOR"));
        m.params.set(QStringLiteral("VALOR"), modo.comparacao == Comparacao::Fixo  ? modo.valorFixo
                                              : modo.comparacao == Comparacao::Cpf ? FormataCPF(aparado)
                                                                                   : FormataCNPJ(aparado));
        break;
    case Comparacao::Nenhuma: break;
    }

    // The test of d.direcao is needed because a window without the direction group sends -1, which
    // would otherwise count as descending.
    const bool decrescente = d.direcao && p.ordem != 0;
    // The index helps only where the rows are sorted by the very column being searched and by
    // nothing else; a second sort key or another comparison keeps the plain base statement.
    const bool peloIndice = !d.tabelaDoNome.isEmpty() &&
                            (modo.comparacao == Comparacao::Contem || modo.comparacao == Comparacao::ComecaCom) &&
                            ordem.size() == 1 && ordem.first() == modo.coluna;
    QString base = d.sqlBase;
    if (peloIndice) {
        base = Db::throughIndex(base, d.tabelaDoNome, decrescente ? d.indiceNomeDecrescente : d.indiceNome);
        onde.add(modo.coluna + QStringLiteral(" >= ''")); // a range over every name: each page walks the index
    }
    m.sql = base + onde.sql();
    // Kept before the order by is added, because the paged form receives its sort keys separately.
    const QString semOrdem = m.sql;
    if (!ordem.isEmpty()) {
        m.sql += QStringLiteral(" order by ") + ordem.join(QStringLiteral(", "));
        // The direction follows the last sort key only.
        if (d.direcao)
            m.sql += p.ordem == 0 ? QStringLiteral(" asc") : QStringLiteral(" desc");
    }

    // The column compared as Codigo serves as the row's key. Without such a mode the paged form
    // stays empty, and Pesquisa runs the plain statement.
    QString chave;
    for (const ModoConsulta& cada : d.modos)
        if (cada.comparacao == Comparacao::Codigo)
            chave = cada.coluna;
    if (!chave.isEmpty()) {
        m.paginada.text = m.sql;
        m.paginada.unordered = semOrdem;
        m.paginada.hasWhere = !onde.sql().isEmpty();
        m.paginada.alongIndex = peloIndice;
        bool unica = false; // keys after the member's key change nothing
        // Sorting by name descending gives name descending, then the key descending. With the
        // order code, name the loop stops at the code, which is already the key and, not being the
        // last entry, stays ascending.
        for (int i = 0; i < ordem.size() && !unica; ++i) {
            const bool ultima = i == ordem.size() - 1;
            m.paginada.order.push_back(Db::SortKey::of(ordem[i], ultima && decrescente));
            unica = ordem[i] == chave;
        }
        // Ties go the way of the last key, so that the server walks one index one way.
        if (!unica)
            m.paginada.order.push_back(
                Db::SortKey::of(chave, !m.paginada.order.empty() && m.paginada.order.back().descending));
    }
    return m;
}

TFrmConsulta::TFrmConsulta(const DescricaoConsulta& descricao, TDmDados& dm, Db::Query* dados, QWidget* parent)
    : ComFormShow<QDialog>(parent), dm_(dm), d_(descricao), dados_(dados) {
    // Without a query from the caller the dialog makes one as its own child. A query passed in
    // stays the caller's and has to outlive the dialog, whose model reads it.
    if (!dados_) {
        auto* propria = new DatasetDaJanela(this, dm.conexaoA, d_.sqlBase);
        propria->setObjectName(d_.nomeDados);
        dados_ = propria;
    }
    setObjectName(d_.nome);
    setWindowTitle(d_.titulo);
    // Comes after dados_ is settled, since the grid's model is built on that query.
    MontaJanela();
}

// The grid goes first: the query of the dialog's own, which its model reads, is
// one of the children freed after this. The dialog stops watching the grid before.
TFrmConsulta::~TFrmConsulta() {
    DBGrid->viewport()->removeEventFilter(this);
    delete DBGrid;
    // eventFilter tests this pointer, so an event that arrives during the rest of the destruction
    // does not reach the freed grid.
    DBGrid = nullptr;
}

// The signals are connected near the end, after the initial values are set. Filling the combo or
// choosing its first mode therefore starts no search and does not touch the label.
void TFrmConsulta::MontaJanela() {
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(8, 8, 8, 0);

    auto* topo = new QGridLayout();
    ComboCons = new QComboBox(this);
    ComboCons->setObjectName(QStringLiteral("ComboCons"));
    ComboCons->setEditable(false);
    for (const ModoConsulta& m : d_.modos)
        ComboCons->addItem(m.texto);
    ComboCons->setCurrentIndex(d_.modoInicial);
    ComboCons->setMinimumWidth(150);

    EdtCons = new QLineEdit(this);
    EdtCons->setObjectName(QStringLiteral("EdtCons"));
    EdtCons->setValidator(new LetrasMaiusculas(EdtCons));

    BtnOK = new QPushButton(QStringLiteral("&Pesquisar"), this);
    BtnOK->setObjectName(d_.nomeBotao);
    // A push button in a QDialog is an automatic default button unless told otherwise, and Enter
    // in the text would press it. Whether Enter searches is decided by pesquisaNoEnter instead.
    BtnOK->setAutoDefault(false);
    BtnOK->setDefault(false);

    if (d_.rotulo == DescricaoConsulta::Rotulo::Moldura) {
        GB2 = new QGroupBox(QStringLiteral("Consultar por"), this);
        GB2->setObjectName(QStringLiteral("GB2"));
        auto* dentro = new QHBoxLayout(GB2);
        dentro->setContentsMargins(6, 2, 6, 4);
        EdtCons->setParent(GB2);
        dentro->addWidget(EdtCons);
        topo->addWidget(ComboCons, 0, 0, Qt::AlignBottom);
        topo->addWidget(GB2, 0, 1);
        topo->addWidget(BtnOK, 0, 2, Qt::AlignBottom);
    } else {
        LTipo = new QLabel(QStringLiteral("Nome:"), this);
        LTipo->setObjectName(QStringLiteral("LTipo"));
        LTipo->setBuddy(EdtCons);
        topo->addWidget(LTipo, 0, 1);
        topo->addWidget(ComboCons, 1, 0);
        topo->addWidget(EdtCons, 1, 1);
        topo->addWidget(BtnOK, 1, 2);
    }
    topo->setColumnStretch(1, 1);
    coluna->addLayout(topo);

    if (!d_.colunaAtivo.isEmpty() || d_.direcao) {
        auto* opcoes = new QHBoxLayout();
        if (!d_.colunaAtivo.isEmpty()) {
            // The order of the options is the number MontaConsulta tests: 0 active, 1 inactive, 2
            // all.
            RdgAtivo = new GrupoDeOpcoes(
                QString(), {QStringLiteral("Ativos"), QStringLiteral("Destivados"), QStringLiteral("Todos")}, this);
            RdgAtivo->setObjectName(QStringLiteral("RdgAtivo"));
            RdgAtivo->setItemIndex(0);
            opcoes->addWidget(RdgAtivo);
        }
        if (d_.direcao) {
            RdOrdem = new GrupoDeOpcoes(QString(), {QStringLiteral("Crescente"), QStringLiteral("Decrescente")}, this);
            RdOrdem->setObjectName(QStringLiteral("RdOrdem"));
            // Item 1 is Decrescente, so a window with this group searches in descending order
            // until the user changes it.
            RdOrdem->setItemIndex(1);
            opcoes->addWidget(RdOrdem);
        }
        opcoes->addStretch(1);
        coluna->addLayout(opcoes);
    }

    DBGrid = new QTableView(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid->setSortingEnabled(false);
    DBGrid->setAlternatingRowColors(true);
    DBGrid->verticalHeader()->setDefaultSectionSize(DBGrid->fontMetrics().height() + 6);
    DBGrid->verticalHeader()->hide();
    DBGrid->horizontalHeader()->setHighlightSections(false);
    DBGrid->horizontalHeader()->setStretchLastSection(true);
    modelo = new ModeloDataset(*dados_, d_.colunas, this);
    DBGrid->setModel(modelo);
    // The view receives its mouse events on the viewport, so a filter on the table itself would
    // miss the double-click.
    DBGrid->viewport()->installEventFilter(this);
    coluna->addWidget(DBGrid, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    coluna->addWidget(StatusBar1);

    connect(BtnOK, &QPushButton::clicked, this, [this] { guarded([&] { BtnOKClick(); }); });
    connect(EdtCons, &QLineEdit::returnPressed, this, [this] {
        if (d_.pesquisaNoEnter)
            guarded([&] { BtnOKClick(); });
    });
    connect(EdtCons, &QLineEdit::textChanged, this, [this] { guarded([&] { EdtConsChange(); }); });
    connect(ComboCons, &QComboBox::currentIndexChanged, this, [this] { guarded([&] { ComboConsChange(); }); });
    // The selection model is created by setModel, so this has to follow it; giving the grid
    // another model later would leave the connection on the old selection.
    connect(DBGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) { guarded([&] { LinhaMudou(atual.row()); }); });

    const bool grande = !d_.colunaAtivo.isEmpty();
    resize(grande ? 900 : 560, grande ? 500 : 420);
}

// Null when the combo has no selection. The pointer leads into the description's own list and is
// not to be freed.
const ModoConsulta* TFrmConsulta::modoAtual() const {
    const int i = ComboCons->currentIndex();
    return i >= 0 && i < d_.modos.size() ? &d_.modos[i] : nullptr;
}

// The first rule that fits Tag and names context fields wins, and its texts must stand in the
// order of colunasContexto. With no opener the texts are empty; with no such rule the list is.
QStringList TFrmConsulta::contextoDoChamador() const {
    QStringList textos;
    if (d_.colunasContexto.isEmpty())
        return textos;
    for (const RegraChamador& r : d_.chamadores) {
        if ((r.numero == Tag || r.numero == RegraChamador::Qualquer) && !r.contexto.isEmpty()) {
            for (const QString& campo : r.contexto)
                textos << (chamador_ ? chamador_->TextoDoCampo(campo) : QString());
            return textos;
        }
    }
    return textos;
}

void TFrmConsulta::mostraFalha(const QString& texto) {
    if (!d_.falhaSilenciosa)
        showError(texto);
}

// Gathers the request, runs it and shows the outcome. The result says whether it worked, and the
// grid is refreshed either way.
bool TFrmConsulta::Pesquisa() {
    PedidoConsulta pedido;
    pedido.modo = ComboCons->currentIndex();
    pedido.texto = EdtCons->text();
    // -1 stands for a group the window does not have.
    pedido.ativo = RdgAtivo ? RdgAtivo->itemIndex() : -1;
    pedido.ordem = RdOrdem ? RdOrdem->itemIndex() : -1;
    pedido.contexto = contextoDoChamador();
    Db::Query& q = *dados_;
    QString falha;
    try {
        q.close();
        // Inside the try because a code that is not a number already fails while the statement is
        // being made.
        ConsultaMontada m = MontaConsulta(d_, pedido);
        if (m.paginada.empty())
            q.setSql(m.sql);
        else
            q.setPaged(m.paginada);
        // The parameters go in after the statement they belong to and before open(), which needs
        // their values.
        q.params() = m.params;
        q.open();
    } catch (const EConvertError& e) {
        falha = e.text();
    } catch (const Db::Error& e) {
        falha = e.text();
    }
    if (!falha.isEmpty())
        q.close(); // the grid stays empty
    // Runs before the message, so the rows of the previous search are gone by the time the failure
    // is told.
    MostraDados();
    if (falha.isEmpty())
        return true;
    mostraFalha(falha);
    return false;
}

void TFrmConsulta::BtnOKClick() {
    // After a failure that was shown, the focus stays where it was so the text can be corrected. A
    // silent failure goes on to the grid, if the description asks for that.
    if (!Pesquisa() && !d_.falhaSilenciosa)
        return;
    if (d_.focoNaGrade)
        DBGrid->setFocus();
}

void TFrmConsulta::EdtConsChange() {
    if (d_.pesquisaAoDigitar)
        BtnOKClick();
}

// Adapts the label, the frame or the focus to the new mode; it does not search by itself.
void TFrmConsulta::ComboConsChange() {
    const ModoConsulta* modo = modoAtual();
    const QString texto = modo ? modo->texto : QString();
    using R = DescricaoConsulta::Rotulo;
    switch (d_.rotulo) {
    case R::ModoDoisPontos:
    case R::ModoDoisPontosFoco:
        LTipo->setText(texto + QStringLiteral(":"));
        if (d_.rotulo == R::ModoDoisPontosFoco)
            EdtCons->setFocus();
        break;
    case R::ConsultaPor: LTipo->setText(QStringLiteral("Consulta por ") + texto); break;
    case R::SoFoco: EdtCons->setFocus(); break;
    case R::Moldura:
        GB2->setTitle(modo ? modo->legenda : QString());
        // A fixed mode takes its value from the description, so the input is hidden. For the
        // others clear() emits textChanged if there was text, which in a window that searches
        // while typing starts a new search.
        if (modo && modo->comparacao == Comparacao::Fixo) {
            EdtCons->hide();
        } else {
            EdtCons->show();
            EdtCons->clear();
        }
        break;
    case R::Nenhum: break;
    }
}

void TFrmConsulta::MostraDados() {
    Db::Query& q = *dados_;
    // Read before the reload, which resets the grid's current row. A query standing on record 4 is
    // shown on row 4 again; a negative position falls back to row 0.
    const int atual = q.recNo();
    // Keeps LinhaMudou from moving the query or calling the opener while the model is being reset.
    // It is cleared before setCurrentIndex, whose signal has to get through.
    recarregando_ = true;
    modelo->reload();
    recarregando_ = false;
    DBGrid->resizeColumnsToContents();
    if (q.isActive() && q.recordCount() > 0)
        DBGrid->setCurrentIndex(modelo->index(atual >= 0 ? atual : 0, 0)); // reaches LinhaMudou
    else
        EntregaLinhaAtual(Quando::ACadaLinha);
}

// Moves the query to the grid's row before delivering, because EntregaLinhaAtual reads the record
// from the query. A row of -1 leaves the query where it stands.
void TFrmConsulta::LinhaMudou(int linha) {
    if (recarregando_)
        return;
    Db::Query& q = *dados_;
    if (linha >= 0 && linha < q.recordCount())
        q.setRecNo(linha);
    EntregaLinhaAtual(Quando::ACadaLinha);
}

void TFrmConsulta::EntregaLinhaAtual(Quando momento) {
    const Db::Query& q = *dados_;
    // A closed query or one at its end delivers a null row, which is how the opener learns that
    // there is none.
    if (q.isActive() && !q.eof()) {
        const Db::Row linha = q.current(); // the opener may reopen the dataset meanwhile
        Entrega(momento, &linha);
    } else {
        Entrega(momento, nullptr);
    }
}

// Runs all the rules that fit both Tag and the moment, not just the first, so one caller number
// may have one rule for row changes and another for the pick. Without an opener nothing is
// delivered.
void TFrmConsulta::Entrega(Quando momento, const Db::Row* linha) {
    if (!chamador_)
        return;
    // A missing row or an unknown field gives an empty value, so a Campos rule still sends its
    // full list and the opener's inputs can be emptied.
    auto valor = [linha](const QString& campo) { return linha && linha->has(campo) ? (*linha)[campo] : Db::Value(); };
    for (const RegraChamador& r : d_.chamadores) {
        if (r.numero != Tag && r.numero != RegraChamador::Qualquer)
            continue;
        if (r.quando != Quando::Ambos && r.quando != momento)
            continue;
        switch (r.entrega) {
        case Entrega::CarregaEAltera: chamador_->CarregaParaAlterar(valor(r.chave).toString()); break;
        case Entrega::Campos: {
            CamposDaConsulta campos;
            for (const auto& [doRegistro, doChamador] : r.campos)
                campos.append({doChamador, valor(doRegistro)});
            chamador_->RecebeCampos(Tag, campos);
            break;
        }
        // The last argument is true for a pick and false for a mere change of row.
        case Entrega::Linha: chamador_->AcompanhaLinha(Tag, linha, momento == Quando::NaEscolha); break;
        }
    }
}

void TFrmConsulta::DBGridDblClick() {
    // Delivered before accept(), so the opener already has its values when the dialog closes.
    EntregaLinhaAtual(Quando::NaEscolha);
    accept();
}

void TFrmConsulta::FormShow() {
    using A = DescricaoConsulta::AoMostrar;
    // Nada shows the query as it stands, and Pesquisa searches with the initial inputs. Abre
    // reopens the statement the query holds, or the base one if it holds none. VoltaABase puts the
    // base statement back without opening it.
    switch (d_.aoMostrar) {
    case A::Nada: MostraDados(); break;
    case A::Pesquisa: BtnOKClick(); break;
    case A::Abre:
        try {
            dados_->close();
            if (dados_->sql().isEmpty())
                dados_->setSql(d_.sqlBase);
            dados_->open();
        } catch (const Db::Error& e) {
            dados_->close();
            mostraFalha(e.text());
        }
        MostraDados();
        break;
    case A::VoltaABase:
        dados_->setSql(d_.sqlBase);
        MostraDados();
        break;
    }
    if (d_.focoNoTextoAoMostrar)
        EdtCons->setFocus();
}


// Replaces the QDialog handling of Esc and Enter, which would close the window and press its
// default button. A line edit reports Enter through returnPressed before the key gets here, so the
// search on Enter still works.
void TFrmConsulta::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        // Only the members that close on Esc do; the close box closes every one.
        if (d_.escFecha)
            reject();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter picks nothing and presses no button.
        event->accept();
        return;
    default: QDialog::keyPressEvent(event);
    }
}

bool TFrmConsulta::eventFilter(QObject* watched, QEvent* event) {
    // A double-click anywhere on the grid picks its current row, as the original's
    // grid did; on an empty grid it picks none.
    if (DBGrid && watched == DBGrid->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        guarded([&] { DBGridDblClick(); });
        // The event is consumed, so the table does not handle the same double-click after the
        // dialog has accepted.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace Kordane
