/*
 * Edits the sections table through the shared registration frame and adds two dependent grids,
 * groups and subgroups, each fed by its own query. Data flows one way: the section code in Edit1
 * selects the groups, and the current record of QGrupo selects the subgroups, so BuscaGrupo has to
 * run before BuscaSubGrupo. A save in either panel inserts a row unless a double click has first
 * set the rename flag and stored the row's key. The flag carregando_ mutes the grids' row signals
 * while their models are reloaded. Group and subgroup writes share the data module's Q_executa,
 * and the grids are read again afterwards.
 */
#include "UFrmSecaoGrupo.h"

#include "Guarded.h"
#include "LetrasMaiusculas.h"
#include "MessageBoxes.h"
#include "ModeloDataset.h"
#include "UFrmConsSecao.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kordane {

namespace {

const QString kInformacao = QStringLiteral("Informação");
const QString kAtencao = QStringLiteral("Atenção");

// Both grids are read-only lists with one whole row selected at a time, so the grid's current row
// can stand for the query's current record. Edits go through the fields under the grid, not its
// cells.
QTableView* novaGrade(QWidget* pai, const char* nome, ModeloDataset* modelo) {
    auto* g = new QTableView(pai);
    g->setObjectName(QString::fromLatin1(nome));
    // The view gets its selection model from this call. The constructor connects to that selection
    // model later, so giving the view another model afterwards would leave those connections on
    // the old one.
    g->setModel(modelo);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

int campoInt(const Db::Query& q, QStringView campo) { return q.field(campo).toInt(); }

} // namespace

// The order of the steps matters: the queries exist before the models that read them, the models
// before the grids, and the grids before the signal connections.
TFrmSecaoGrupo::TFrmSecaoGrupo(TDmDados& dm, QWidget* parent)
    : TFrmCadastro(dm, Dicas::Padrao, QStringLiteral("BtnFiltro"), parent) {
    setObjectName(QStringLiteral("FrmSecaoGrupo"));
    setWindowTitle(QStringLiteral("Cadastro de Seção e Grupos"));

    cadastro.tabela = QStringLiteral("SECAO");
    cadastro.colunaChave = QStringLiteral("COD_SEC");
    // COD_SEC is not among the inserted columns, so a new section's code has to come from the
    // database.
    cadastro.sqlInsert = QStringLiteral("INSERT INTO SECAO (NOME_SEC) VALUES(:NOME)");
    cadastro.sqlUpdate = QStringLiteral("UPDATE SECAO SET NOME_SEC = :NOME WHERE COD_SEC = :COD");
    cadastro.msgNomeVazio = QStringLiteral("Digite o Nome da Seçao a ser cadastrada!");
    cadastro.linhaFalha = QStringLiteral("Erro ao gravar a Seção!");
    cadastro.cancelaAntesDaBusca = false;
    cadastro.colunasEmProduto = {QStringLiteral("COD_SEC")};
    cadastro.msgEmUso = QStringLiteral("Existem produtos cadastrados com esta Seção! Exclusão não permitida.");

    // CODSEC is bound in BuscaGrupo just before each open; the query is only prepared here.
    QGrupo = new DatasetDaJanela(this, dm_.conexaoA,
                                 QStringLiteral("SELECT * FROM SECAO_GRUPO WHERE COD_SEC = :CODSEC ORDER BY DESCRICAO"));
    // Subgroups are looked up by section and group together, so a group code is not taken to
    // identify a group without its section. BuscaSubGrupo binds both values.
    QSub = new DatasetDaJanela(this, dm_.conexaoA,
                               QStringLiteral("SELECT * FROM SECAO_GRUPO_SUBGRUPO WHERE COD_SEC = :CODSEC AND "
                                              "COD_GRUPO = :CODGRUPO ORDER BY DESCRICAO"));

    auto* coluna = new QVBoxLayout(Corpo);
    coluna->setContentsMargins(12, 10, 12, 10);
    auto* topo = new QGridLayout;
    Label1 = new QLabel(QStringLiteral("Código"), Corpo);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(Corpo);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setMaxLength(7);
    // ClickFocus keeps the code out of the Tab order while still letting the user click into it
    // and copy the text.
    Edit1->setFocusPolicy(Qt::ClickFocus);
    // Room for seven digits, matching the maximum length above, plus 16 pixels for frame and
    // margins.
    Edit1->setFixedWidth(Edit1->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
    Label2 = new QLabel(QStringLiteral("Descrição"), Corpo);
    Label2->setObjectName(QStringLiteral("Label2"));
    EdtNome = new QLineEdit(Corpo);
    EdtNome->setObjectName(QStringLiteral("EdtNome"));
    EdtNome->setMaxLength(50);
    EdtNome->setValidator(new LetrasMaiusculas(EdtNome));
    topo->addWidget(Label1, 0, 0);
    topo->addWidget(Label2, 0, 1);
    topo->addWidget(Edit1, 1, 0);
    topo->addWidget(EdtNome, 1, 1);
    topo->setColumnStretch(1, 1);
    coluna->addLayout(topo);

    PG = new QTabWidget(Corpo);
    PG->setObjectName(QStringLiteral("PG"));
    TabSheet1 = new QWidget(PG);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PG->addTab(TabSheet1, QStringLiteral("Cadastro de Grupos / SubGrupos"));
    coluna->addWidget(PG, 1);
    auto* pagina = new QVBoxLayout(TabSheet1);
    auto* paineis = new QHBoxLayout;
    pagina->addLayout(paineis, 1);
    StatusGrupos = new QLabel(QStringLiteral("Duplo Clique para Alterar"), TabSheet1);
    StatusGrupos->setObjectName(QStringLiteral("StatusGrupos"));
    pagina->addWidget(StatusGrupos);

    const std::vector<Db::GridColumn> colunasGrupo = {{QStringLiteral("COD_GRUPO"), QStringLiteral("COD.")},
                                                      {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO")}};
    const std::vector<Db::GridColumn> colunasSub = {{QStringLiteral("COD_SUBGRUPO"), QStringLiteral("COD.")},
                                                    {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO")}};
    // Each model is built on its dataset object, so QGrupo and QSub must not be replaced by new
    // objects later; close and reopen them instead.
    modeloGrupo_ = new ModeloDataset(*QGrupo, colunasGrupo, this);
    modeloSub_ = new ModeloDataset(*QSub, colunasSub, this);

    // Builds one panel: title, grid, and a row with code, name, save and delete. The widget
    // pointers come in by reference, so the call fills the class members directly; a member is
    // null until its panel has been built.
    auto painel = [this, paineis](const char* nome, const QString& titulo, QTableView*& grade, ModeloDataset* modelo,
                                  const char* nomeGrade, QLineEdit*& codigo, const char* nomeCodigo, QLineEdit*& nomeEd,
                                  const char* nomeNome, QPushButton*& gravar, const char* nomeGravar,
                                  QPushButton*& excluir, const char* nomeExcluir) {
        auto* p = new QWidget(TabSheet1);
        p->setObjectName(QString::fromLatin1(nome));
        auto* g = new QGridLayout(p);
        auto* t = new QLabel(titulo, p);
        g->addWidget(t, 0, 0, 1, 4);
        grade = novaGrade(p, nomeGrade, modelo);
        g->addWidget(grade, 1, 0, 1, 4);
        codigo = new QLineEdit(p);
        codigo->setObjectName(QString::fromLatin1(nomeCodigo));
        // The style sheet set on TabSheet1 below selects by this property: an enabled code field
        // turns yellow and an enabled name field white. Renaming a value here means renaming it
        // there too.
        codigo->setProperty("papel", QStringLiteral("codigo"));
        codigo->setFixedWidth(codigo->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
        nomeEd = new QLineEdit(p);
        nomeEd->setObjectName(QString::fromLatin1(nomeNome));
        nomeEd->setProperty("papel", QStringLiteral("nome"));
        nomeEd->setMaxLength(80);
        nomeEd->setValidator(new LetrasMaiusculas(nomeEd));
        gravar = new QPushButton(QStringLiteral("&Gravar"), p);
        gravar->setObjectName(QString::fromLatin1(nomeGravar));
        excluir = new QPushButton(QStringLiteral("&Excluir"), p);
        excluir->setObjectName(QString::fromLatin1(nomeExcluir));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a field
        // could then press one of them.
        for (QPushButton* b : {gravar, excluir})
            b->setAutoDefault(false);
        g->addWidget(codigo, 2, 0);
        g->addWidget(nomeEd, 2, 1);
        g->addWidget(gravar, 2, 2);
        g->addWidget(excluir, 2, 3);
        g->setColumnStretch(1, 1);
        paineis->addWidget(p, 1);
        return p;
    };
    Panel2 = painel("Panel2", QStringLiteral("Grupos"), DBGrid1, modeloGrupo_, "DBGrid1", Edit2, "Edit2", EdtNomeGrupo,
                    "EdtNomeGrupo", BtnGravaGrupo, "BtnGravaGrupo", BtnExcluiGrupo, "BtnExcluiGrupo");
    // Button1 and Button2 are the save and delete buttons of the subgroup panel, the counterparts
    // of BtnGravaGrupo and BtnExcluiGrupo.
    Panel3 = painel("Panel3", QStringLiteral("Sub-Grupos"), DBGrid2, modeloSub_, "DBGrid2", Edit3, "Edit3",
                    EdtNomeSubGrupo, "EdtNomeSubGrupo", Button1, "Button1", Button2, "Button2");
    // The page is light whatever the window's colours: its captions dark on it.
    TabSheet1->setStyleSheet(QStringLiteral("QLineEdit[papel=\"codigo\"]:enabled { background: yellow; }"
                                            "QLineEdit[papel=\"nome\"]:enabled { background: white; }"
                                            "QLineEdit:disabled { background: palette(button); }"
                                            "QLabel { color: #174a86; font-weight: bold; }"
                                            "QLabel:disabled { color: #55708f; }"));

    auto liga = [this](QPushButton* b, void (TFrmSecaoGrupo::*h)()) {
        // The method pointer h is captured by value because the inner lambda outlives this call of
        // liga.
        connect(b, &QPushButton::clicked, this, [this, h] { guarded([&] { (this->*h)(); }); });
    };
    liga(BtnGravaGrupo, &TFrmSecaoGrupo::BtnGravaGrupoClick);
    liga(BtnExcluiGrupo, &TFrmSecaoGrupo::BtnExcluiGrupoClick);
    liga(Button1, &TFrmSecaoGrupo::Button1Click);
    liga(Button2, &TFrmSecaoGrupo::Button2Click);
    // The press that begins a double click has already made the row current, so QGrupo stands on
    // the clicked record when the handler runs.
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { guarded([&] { DBGrid1DblClick(); }); });
    connect(DBGrid2, &QTableView::doubleClicked, this, [this] { guarded([&] { DBGrid2DblClick(); }); });
    // The current group follows the grid, by mouse or keyboard; its subgroups with it.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                // A reload also changes the current row. Without this test, refilling the group
                // grid would start a subgroup search in the middle of the reload.
                if (carregando_ || !QGrupo->isActive())
                    return;
                // Record numbers are used here as counting from zero, like model rows: the third
                // row of the grid is record 2. The query has to move before the handler, which
                // reads its current record.
                QGrupo->setRecNo(atual.row());
                guarded([&] { DBGrid1CellClick(); });
            });
    connect(DBGrid2->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                // Nothing depends on the current subgroup, so moving the query is enough and no
                // further search follows.
                if (!carregando_ && QSub->isActive())
                    QSub->setRecNo(atual.row());
            });

    Liga(Edit1, QStringLiteral("COD_SEC"));
    Liga(EdtNome, QStringLiteral("NOME_SEC"));
    resize(720, 480);
}

TFrmSecaoGrupo::~TFrmSecaoGrupo() = default;

std::unique_ptr<TFrmConsulta> TFrmSecaoGrupo::CriaConsulta() { return std::make_unique<TFrmConsSecao>(dm_, this); }

void TFrmSecaoGrupo::done(int r) {
    // The queries are closed before the dialog finishes, whatever the result code.
    FecharTabelas(this);
    QDialog::done(r);
}

void TFrmSecaoGrupo::MostraGrade(QTableView* grade, ModeloDataset* modelo) {
    // Held through the reload and the selection below, so the row handlers in the constructor
    // ignore both. The callers decide themselves whether the subgroups must be searched again.
    carregando_ = true;
    modelo->reload();
    Db::Query& q = modelo->dados();
    // With a closed or empty query there is no row to select, and the reload alone leaves the grid
    // blank.
    if (q.isActive() && !q.isEmpty()) {
        // The row handler is muted, so the query is put on its first record here, to agree with
        // row 0 selected in the grid.
        q.first();
        grade->setCurrentIndex(modelo->index(0, 0));
        grade->selectRow(0);
    }
    carregando_ = false;
}

// Closing the queries does not redraw the grids by itself here; the models are reloaded afterwards
// so that the old rows disappear.
void TFrmSecaoGrupo::FechaGrades() {
    QGrupo->close();
    QSub->close();
    MostraGrade(DBGrid1, modeloGrupo_);
    MostraGrade(DBGrid2, modeloSub_);
}

void TFrmSecaoGrupo::Habilita_Grupos() {
    // A Qt widget cannot be used while an ancestor is disabled, so the tab widget, its page and
    // the panels are enabled along with the fields. The casts give the braced list a single
    // element type.
    for (QWidget* w : {static_cast<QWidget*>(PG), TabSheet1, Panel2, Panel3, static_cast<QWidget*>(EdtNomeGrupo),
                       static_cast<QWidget*>(EdtNomeSubGrupo), static_cast<QWidget*>(Edit2),
                       static_cast<QWidget*>(Edit3)})
        w->setEnabled(true);
    EdtNomeGrupo->setFocus();
}

// Grids and buttons are not listed because they follow their panel. The four fields are disabled
// explicitly and would stay so if just a parent were enabled again, so undo this with
// Habilita_Grupos.
void TFrmSecaoGrupo::Desabilita_Grupos() {
    for (QWidget* w : {static_cast<QWidget*>(PG), TabSheet1, Panel2, Panel3, static_cast<QWidget*>(EdtNomeGrupo),
                       static_cast<QWidget*>(EdtNomeSubGrupo), static_cast<QWidget*>(Edit2),
                       static_cast<QWidget*>(Edit3)})
        w->setEnabled(false);
}

void TFrmSecaoGrupo::BtnNovoClick() {
    TFrmCadastro::BtnNovoClick();
    // A section still being typed has no groups to show, so those of the previous one are taken
    // off the grids.
    FechaGrades();
    Desabilita_Grupos();
}

void TFrmSecaoGrupo::BtnAlterarClick() {
    TFrmCadastro::BtnAlterarClick();
    // The grids show the groups of the section now being edited.
    BuscaGrupo();
    // Reads the section and group from QGrupo's current record, so it has to come after the group
    // search.
    BuscaSubGrupo();
    Habilita_Grupos();
    // Set after the base class has arranged its buttons, so that this state is the one that
    // remains.
    BtnConsultar->setEnabled(true);
}

void TFrmSecaoGrupo::BtnCancelarClick() {
    TFrmCadastro::BtnCancelarClick();
    FechaGrades();
    Desabilita_Grupos();
}

// The base method returns no result, so success is inferred: the name was not blank beforehand and
// BtnGravar is disabled afterwards.
void TFrmSecaoGrupo::BtnGravarClick() {
    // Taken before the base call, so that the answer does not depend on what that call does to the
    // field.
    const bool gravou = !Trim(EdtNome->text()).isEmpty();
    TFrmCadastro::BtnGravarClick();
    if (!gravou || BtnGravar->isEnabled())
        return; // nothing saved: the state stays
    // Ends a group rename still pending, so the next group save inserts instead of updating the
    // row chosen earlier.
    alteraGrupo_ = false;
    BtnConsultar->setEnabled(true);
    Desabilita_Grupos();
}

void TFrmSecaoGrupo::BtnExcluirClick() {
    TFrmCadastro::BtnExcluirClick();
    // An empty code field is taken as the sign that the section is gone. If the code is still
    // there, the grids keep their rows.
    if (Edit1->text().isEmpty())
        FechaGrades(); // deleted: state E
    Desabilita_Grupos();
}

void TFrmSecaoGrupo::BtnFiltroClick() {
    // The filter comes first because BuscaGrupo takes the section from Edit1, not from edtCod.
    FiltraTabela(dm_.tb_secao, QStringLiteral("COD_SEC"));
    // With no code typed there is no section to search, and BuscaGrupo would have to convert an
    // empty text to a number.
    if (Trim(edtCod->text()).isEmpty())
        return;
    BuscaGrupo();
    BuscaSubGrupo();
}

void TFrmSecaoGrupo::BuscaGrupo() {
    // The grid is emptied before the code is converted and the query opened. If either step
    // throws, the user sees no groups rather than those of the previous section.
    QGrupo->close();
    MostraGrade(DBGrid1, modeloGrupo_);
    QGrupo->param(QStringLiteral("CODSEC"), StrToInt(Edit1->text()));
    QGrupo->open();
    MostraGrade(DBGrid1, modeloGrupo_);
}

// Without a current group both parameters become 0 and the query is still opened, so the rows of
// the former group are replaced by whatever matches 0 and 0.
void TFrmSecaoGrupo::BuscaSubGrupo() {
    const bool temGrupo = QGrupo->isActive() && !QGrupo->eof();
    QSub->close();
    QSub->param(QStringLiteral("CODSEC"), temGrupo ? campoInt(*QGrupo, u"COD_SEC") : 0);
    QSub->param(QStringLiteral("CODGRUPO"), temGrupo ? campoInt(*QGrupo, u"COD_GRUPO") : 0);
    QSub->open();
    MostraGrade(DBGrid2, modeloSub_);
}

void TFrmSecaoGrupo::DBGrid1CellClick() { BuscaSubGrupo(); }

void TFrmSecaoGrupo::DBGrid1DblClick() {
    // Guards the field reads below: a closed or empty query has no record to rename.
    if (!QGrupo->isActive() || QGrupo->eof())
        return;
    alteraGrupo_ = true;
    // The key is copied now, so the rename reaches this row even if another one becomes current
    // before the user saves.
    grupoSec_ = campoInt(*QGrupo, u"COD_SEC");
    grupoCod_ = campoInt(*QGrupo, u"COD_GRUPO");
    Habilita_Grupos();
    // The code identifies the row and is shown for reference; the rename changes the description
    // alone.
    Edit2->setReadOnly(true);
    Edit2->setText(QString::number(grupoCod_));
    EdtNomeGrupo->setText(QGrupo->field(u"DESCRICAO").toString());
    EdtNomeGrupo->setFocus();
}

// Works like the group's double click, but the stored key has three parts: section, group and
// subgroup. The save therefore does not depend on which group is current by then.
void TFrmSecaoGrupo::DBGrid2DblClick() {
    if (!QSub->isActive() || QSub->eof())
        return;
    alteraSubGrupo_ = true;
    subSec_ = campoInt(*QSub, u"COD_SEC");
    subGrupo_ = campoInt(*QSub, u"COD_GRUPO");
    subCod_ = campoInt(*QSub, u"COD_SUBGRUPO");
    Edit3->setReadOnly(true);
    Edit3->setText(QString::number(subCod_));
    EdtNomeSubGrupo->setText(QSub->field(u"DESCRICAO").toString());
    EdtNomeSubGrupo->setFocus();
}

// Inserts a group or renames the chosen one, then returns the fields to insert mode and searches
// both levels again. A blank name leaves everything as it was, including a pending rename.
void TFrmSecaoGrupo::BtnGravaGrupoClick() {
    const QString nome = Trim(EdtNomeGrupo->text());
    if (nome.isEmpty()) {
        showError(QStringLiteral("Digite o nome do grupo"), kInformacao);
        EdtNomeGrupo->setFocus();
        return;
    }
    const bool renomeia = alteraGrupo_;
    bool ok = false;
    try {
        // Q_executa belongs to the data module and is used by the other writes of this window too,
        // so it is closed before its SQL is replaced and again after the statement.
        Db::Query& q = dm_.Q_executa;
        q.close();
        if (renomeia) {
            // The row the double click chose, in the section it belongs to.
            q.setSql(QStringLiteral(
                "UPDATE SECAO_GRUPO SET DESCRICAO = :NOME WHERE COD_SEC = :COD AND COD_GRUPO = :GRUPO"));
            q.param(QStringLiteral("COD"), grupoSec_);
            q.param(QStringLiteral("GRUPO"), grupoCod_);
        } else {
            q.setSql(QStringLiteral("INSERT INTO SECAO_GRUPO(COD_SEC, DESCRICAO) VALUES (:COD, :NOME)"));
            // A new group goes to the section shown in Edit1. If that text is not a number,
            // StrToInt throws and the save is reported as failed.
            q.param(QStringLiteral("COD"), StrToInt(Edit1->text()));
        }
        // Both statements name this parameter alike, so it is bound once after the branch.
        q.param(QStringLiteral("NOME"), nome);
        q.execSql();
        q.close();
        // Reached only if no earlier step threw, so the success message cannot precede a completed
        // statement.
        ok = true;
    } catch (const Db::Error&) {
        ok = false;
    } catch (const EConvertError&) {
        ok = false;
    }
    if (ok) {
        showInformation(renomeia ? QStringLiteral("Alteração no cadastro do grupo realizado com sucesso!")
                                 : QStringLiteral("Cadastro do grupo realizado com sucesso!"),
                        kInformacao);
        // The search below returns to the first group, so a subgroup rename begun under another
        // group is dropped together with its fields.
        alteraSubGrupo_ = false;
        // A subgroup rename in progress is over: its fields no longer show it.
        Edit3->clear();
        EdtNomeSubGrupo->clear();
        Edit3->setReadOnly(false);
    } else {
        showMessage(QStringLiteral("Erro ao gravar o grupo"));
    }
    // Runs after success and failure alike: the rename is over and the next save inserts.
    alteraGrupo_ = false;
    Edit2->clear();
    EdtNomeGrupo->clear();
    Edit2->setReadOnly(false);
    EdtNomeGrupo->setFocus();
    BuscaGrupo();
    BuscaSubGrupo();
}

// Counts the products that point to the group and shows the warning itself, so callers just return
// on true. Subgroup 0 drops the last condition: (3, 7, 0) counts the products of section 3, group
// 7, while (3, 7, 2) counts those of its subgroup 2. The product table spells its columns COD_GRUP
// and COD_SGRUP, unlike the group tables.
bool TFrmSecaoGrupo::GrupoEmUso(int secao, int grupo, int subgrupo, const QString& mensagem) {
    const Db::ResultSet r =
        subgrupo == 0
            ? dm_.conexaoA.select(
                  QStringLiteral("select count(*) as TOTAL from produto where COD_SEC = :SEC and COD_GRUP = :GRUPO"),
                  {{QStringLiteral("SEC"), secao}, {QStringLiteral("GRUPO"), grupo}})
            : dm_.conexaoA.select(QStringLiteral("select count(*) as TOTAL from produto where COD_SEC = :SEC and "
                                                 "COD_GRUP = :GRUPO and COD_SGRUP = :SUB"),
                                  {{QStringLiteral("SEC"), secao},
                                   {QStringLiteral("GRUPO"), grupo},
                                   {QStringLiteral("SUB"), subgrupo}});
    if (r.empty() || r.rows[0][u"TOTAL"].toInt() == 0)
        return false;
    showWarning(mensagem, kInformacao);
    return true;
}

void TFrmSecaoGrupo::BtnExcluiGrupoClick() {
    const bool temGrupo = QGrupo->isActive() && !QGrupo->eof();
    // The key is read before any message box opens, so the check, the question and the delete all
    // concern the same group.
    const int secao = temGrupo ? campoInt(*QGrupo, u"COD_SEC") : 0;
    const int grupo = temGrupo ? campoInt(*QGrupo, u"COD_GRUPO") : 0;
    // The usage check precedes the question, so the user is not asked to confirm a delete that
    // would be refused.
    if (temGrupo &&
        GrupoEmUso(secao, grupo, 0,
                   QStringLiteral("Existem produtos cadastrados com este Grupo! Exclusão não permitida.")))
        return;
    if (!askYesNo(QStringLiteral("Confirma a Exclusão do Grupo?"), kAtencao, true))
        return;
    try {
        Db::Query& q = dm_.Q_executa;
        q.close();
        q.setSql(QStringLiteral("DELETE FROM SECAO_GRUPO WHERE COD_SEC = :CODSEC AND COD_GRUPO = :CODGRUPO"));
        q.param(QStringLiteral("CODSEC"), secao);
        q.param(QStringLiteral("CODGRUPO"), grupo);
        q.execSql();
        q.close();
    } catch (const Db::Error&) {
        showMessage(QStringLiteral("Erro ao excluir o grupo"));
    }
    // Also runs after a failed delete, so the grids show what the database really holds. The first
    // group becomes current, and its subgroups follow.
    BuscaGrupo();
    BuscaSubGrupo();
}

// Saves a subgroup. A rename uses the key stored by the double click, while an insert hangs the
// new row on QGrupo's current record, so the selected group decides where it goes.
void TFrmSecaoGrupo::Button1Click() {
    const QString nome = Trim(EdtNomeSubGrupo->text());
    if (nome.isEmpty()) {
        showError(QStringLiteral("Digite o nome do subgrupo"), kInformacao);
        EdtNomeSubGrupo->setFocus();
        return;
    }
    const bool temGrupo = QGrupo->isActive() && !QGrupo->eof();
    try {
        Db::Query& q = dm_.Q_executa;
        q.close();
        if (alteraSubGrupo_) {
            q.setSql(QStringLiteral("UPDATE SECAO_GRUPO_SUBGRUPO SET DESCRICAO = :NOME WHERE COD_SEC = :COD AND "
                                    "COD_GRUPO = :GRUPO AND COD_SUBGRUPO = :SUB"));
            q.param(QStringLiteral("COD"), subSec_);
            q.param(QStringLiteral("GRUPO"), subGrupo_);
            q.param(QStringLiteral("SUB"), subCod_);
        } else {
            q.setSql(QStringLiteral(
                "INSERT INTO SECAO_GRUPO_SUBGRUPO(COD_SEC, COD_GRUPO, DESCRICAO) VALUES (:COD, :GRUPO, :NOME)"));
            q.param(QStringLiteral("COD"), temGrupo ? campoInt(*QGrupo, u"COD_SEC") : 0);
            q.param(QStringLiteral("GRUPO"), temGrupo ? campoInt(*QGrupo, u"COD_GRUPO") : 0);
        }
        q.param(QStringLiteral("NOME"), nome);
        q.execSql();
        q.close();
    } catch (const Db::Error&) {
        showMessage(QStringLiteral("Erro ao gravar o SubGrupo"));
    }
    // Cleared once the statement has been chosen and run, on success or failure, so the next save
    // inserts.
    alteraSubGrupo_ = false;
    // The groups are not searched again, so the current group stays selected and several subgroups
    // can be entered in a row.
    BuscaSubGrupo();
    Edit3->clear();
    EdtNomeSubGrupo->clear();
    Edit3->setReadOnly(false);
    EdtNomeSubGrupo->setFocus();
}

void TFrmSecaoGrupo::Button2Click() {
    const bool temSub = QSub->isActive() && !QSub->eof();
    const int secao = temSub ? campoInt(*QSub, u"COD_SEC") : 0;
    const int grupo = temSub ? campoInt(*QSub, u"COD_GRUPO") : 0;
    const int sub = temSub ? campoInt(*QSub, u"COD_SUBGRUPO") : 0;
    // Passing the subgroup code narrows the count to products of that subgroup; others in the same
    // group do not block the delete.
    if (temSub &&
        GrupoEmUso(secao, grupo, sub,
                   QStringLiteral("Existem produtos cadastrados com este SubGrupo! Exclusão não permitida.")))
        return;
    if (!askYesNo(QStringLiteral("Confirma a Exclusão do SubGrupo?"), kAtencao, true))
        return;
    try {
        Db::Query& q = dm_.Q_executa;
        q.close();
        q.setSql(QStringLiteral("DELETE FROM SECAO_GRUPO_SUBGRUPO WHERE COD_SEC = :CODSEC AND COD_GRUPO = :CODGRUPO "
                                "AND COD_SUBGRUPO = :SUBGRUPO"));
        q.param(QStringLiteral("CODSEC"), secao);
        q.param(QStringLiteral("CODGRUPO"), grupo);
        q.param(QStringLiteral("SUBGRUPO"), sub);
        q.execSql();
        q.close();
    } catch (const Db::Error&) {
        showMessage(QStringLiteral("Erro ao excluir o SubGrupo"));
    }
    // Only the lower grid changes; a new group search would move the user back to the first group.
    BuscaSubGrupo();
}

} // namespace Kordane
