/*
 * Runs the window that lists, adds, changes and deletes the program's users. A click in the grid
 * copies a row of zqrUsuarios into the fields; BtnGravarClick and BtnExcluirClick write them back
 * and then reload the list. Throughout, a user with OPERADOR_CAIXA 'N' counts as an administrator
 * and one must remain: the window checks this first to give a clear answer, and the UPDATE and
 * DELETE repeat the test in their WHERE, since another station may have changed the table in
 * between. The grid's model must be reloaded whenever its dataset is opened or closed.
 */
#include "UFrmUsuarios.h"

#include "Guarded.h"
#include "LetrasMaiusculas.h"
#include "MessageBoxes.h"
#include "ModeloDataset.h"
#include "Passwords.h"
#include "Ubibliotecas.h"
#include "Udm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace Kordane {

namespace {

const QString kInformacao = QStringLiteral("Informação");

// Another administrator than the row :COD, counted in the statement that changes
// that row, so that two stations cannot both take away the last two.
const QString kOutroAdministrador = QStringLiteral(
    "(SELECT N FROM (SELECT COUNT(*) AS N FROM usuario WHERE OPERADOR_CAIXA = 'N' AND COD_USU <> :COD) ADMINS) > 0");

} // namespace

const QString TFrmUsuarios::kUltimoAdministrador =
    QStringLiteral("Você não pode excluir o último administrador do sistema!");
// Shown both by the check before the save and when the statement itself refuses the change, so the
// user reads the same reason either way.
const QString TFrmUsuarios::kUltimoAdministradorCaixa =
    QStringLiteral("O último administrador do sistema não pode ser Operador de Caixa!");
const QString TFrmUsuarios::kUsuarioLogado =
    QStringLiteral("Você não pode excluir o usuário que está conectado ao sistema!");
const QString TFrmUsuarios::kSenhaVazia = QStringLiteral("Digite a Senha do Usuário!");

// The number of the logged-in user is kept so that BtnExcluirClick can refuse to delete the
// account in use.
TFrmUsuarios::TFrmUsuarios(TDmDados& dm, int usuarioLogado, QWidget* parent)
    : TFrmCadastro(dm, Dicas::Padrao, QStringLiteral("btnFiltro"), parent), usuarioLogado_(usuarioLogado) {
    setObjectName(QStringLiteral("FrmUsuarios"));
    setWindowTitle(QStringLiteral("Cadastro de Usuários"));
    cadastro.tabela = QStringLiteral("USUARIO");
    cadastro.colunaChave = QStringLiteral("COD_USU");
    cadastro.msgNomeVazio = QStringLiteral("Digite o Nome do Usuário a ser cadastrada!");
    cadastro.linhaFalha = QStringLiteral("Erro ao gravar o Usuário!");
    zqrVendedor = new DatasetDaJanela(this, dm_.conexaoA, QStringLiteral("select * from vendedor"));

    auto* g = new QGridLayout(Corpo);
    g->setContentsMargins(12, 10, 12, 12);
    g->setHorizontalSpacing(10);
    auto rotulo = [this, g](const QString& texto, int l, int c, QWidget* campo) {
        auto* r = new QLabel(texto, Corpo);
        r->setBuddy(campo);
        g->addWidget(r, l, c);
    };
    cod_usu = new QLineEdit(Corpo);
    cod_usu->setObjectName(QStringLiteral("cod_usu"));
    cod_usu->setReadOnly(true);
    cod_usu->setFocusPolicy(Qt::ClickFocus);
    cod_usu->setMaxLength(7);
    cod_usu->setFixedWidth(cod_usu->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
    cod_usu->setStyleSheet(QStringLiteral("QLineEdit { background-color: yellow; color: black; }"));
    // A second name for the same field: code that works on Edit1 reads and writes the user's code.
    Edit1 = cod_usu;
    EdtNome = new QLineEdit(Corpo);
    EdtNome->setObjectName(QStringLiteral("EdtNome"));
    EdtNome->setMaxLength(10);
    EdtNome->setValidator(new LetrasMaiusculas(EdtNome));
    EdtSenha = new QLineEdit(Corpo);
    EdtSenha->setObjectName(QStringLiteral("EdtSenha"));
    EdtSenha->setMaxLength(6);
    EdtSenha->setEchoMode(QLineEdit::Password);
    EdtSenha->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    CheckOperador = new QCheckBox(QStringLiteral("Operador de Caixa"), Corpo);
    CheckOperador->setObjectName(QStringLiteral("CheckOperador"));
    ComboBox1 = new QComboBox(Corpo);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(ComboBox1->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 24);
    DBEdit1 = new QLineEdit(Corpo);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setReadOnly(true);
    DBEdit1->setFocusPolicy(Qt::NoFocus);
    DBEdit1->setFixedWidth(cod_usu->width());
    // DBEdit1 shows the code behind the chosen seller, which AbreVendedores stores as the item's
    // data. Index -1, no seller, empties it.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this,
            [this](int i) { DBEdit1->setText(i >= 0 ? ComboBox1->itemData(i).toString() : QString()); });

    rotulo(QStringLiteral("Código"), 0, 0, cod_usu);
    rotulo(QStringLiteral("Nome(*)"), 0, 1, EdtNome);
    rotulo(QStringLiteral("Senha"), 0, 2, EdtSenha);
    g->addWidget(cod_usu, 1, 0);
    g->addWidget(EdtNome, 1, 1);
    g->addWidget(EdtSenha, 1, 2);
    g->addWidget(CheckOperador, 1, 3);
    rotulo(QStringLiteral("Nome do vendedor"), 2, 0, ComboBox1);
    g->addWidget(ComboBox1, 3, 0, 1, 3);
    g->addWidget(DBEdit1, 3, 3, Qt::AlignLeft);

    DBGrid1 = new QTableView(Corpo);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The model reads the data module's dataset, not a copy, hence the reload() after each open or
    // close below.
    modelo = new ModeloDataset(dm_.zqrUsuarios,
                               {{QStringLiteral("COD_USU"), QStringLiteral("Código")},
                                {QStringLiteral("NOME_USU"), QStringLiteral(" Nome do Usuario")},
                                {QStringLiteral("Tipo"), QStringLiteral("Operador de Caixa?")}},
                               DBGrid1);
    DBGrid1->setModel(modelo);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->resizeColumnsToContents(); // the titles whole while the list is empty
    DBGrid1->setMinimumHeight(220);
    g->addWidget(DBGrid1, 4, 0, 1, 4);
    g->setColumnStretch(3, 1);
    // The grid row is used directly as the record number in zqrUsuarios, so the model must keep
    // the dataset's order.
    connect(DBGrid1, &QTableView::clicked, this,
            [this](const QModelIndex& i) { guarded([&] { DBGrid1CellClick(i.row()); }); });

    setTabOrder(EdtNome, EdtSenha);
    setTabOrder(EdtSenha, CheckOperador);
    setTabOrder(CheckOperador, ComboBox1);
    resize(640, 460);
}

// Fills the seller list afresh from the table. A combo box selects its first item by itself when
// one is added to an empty list; with the signals blocked that selection does not reach DBEdit1.
// As the reset to -1 is silent too, DBEdit1 is cleared by hand at the end.
void TFrmUsuarios::AbreVendedores() {
    const QSignalBlocker bloqueio(ComboBox1);
    ComboBox1->clear();
    zqrVendedor->close();
    zqrVendedor->open();
    for (int i = 0; i < zqrVendedor->recordCount(); ++i) {
        const Db::Row& r = zqrVendedor->row(i);
        // The code is stored as an int because DBGrid1CellClick looks it up with findData() on an
        // int.
        ComboBox1->addItem(r[u"NOME_VEND"].toString(), r[u"COD_VEND"].toInt());
    }
    ComboBox1->setCurrentIndex(-1);
    DBEdit1->clear();
}

// The window opens with an empty grid: the users are read only when BtnConsultarClick runs. The
// sellers are loaded under their own guard, apart from the closing of the list.
void TFrmUsuarios::FormShow() {
    TFrmCadastro::FormShow();
    guarded([&] { AbreVendedores(); });
    dm_.zqrUsuarios.close();
    modelo->reload();
}

void TFrmUsuarios::BtnConsultarClick() {
    // Closing and reopening runs the query again, which brings in what other stations changed.
    // Saving and deleting end here too.
    dm_.zqrUsuarios.close();
    dm_.zqrUsuarios.open();
    modelo->reload();
    DBGrid1->resizeColumnsToContents();
}

// Loads the clicked user into the fields. The row is checked against the dataset first, so a click
// on a closed or shorter list is ignored.
void TFrmUsuarios::DBGrid1CellClick(int linha) {
    Db::Query& q = dm_.zqrUsuarios;
    if (!q.isActive() || linha < 0 || linha >= q.recordCount())
        return;
    q.setRecNo(linha);
    cod_usu->setText(q.field(u"COD_USU").toString());
    EdtNome->setText(q.field(u"NOME_USU").toString());
    // The stored password is a hash and cannot be shown. Left blank, the field means "keep it"
    // when the user is saved.
    EdtSenha->clear();
    CheckOperador->setChecked(q.field(u"OPERADOR_CAIXA").toString() == QLatin1String("S"));
    const Db::Value vendedor = q.field(u"COD_VEND");
    // Both a NULL seller and a code missing from the list give -1, an empty box.
    ComboBox1->setCurrentIndex(vendedor.isNull() ? -1 : ComboBox1->findData(static_cast<int>(vendedor.toInt())));
    // Remembers whose seller could not be shown, along with the value. If user 7 has seller 12 and
    // the list lacks 12, saving 7 with the box still empty writes 12 back instead of the default
    // 1; a NULL is kept in the same way. The user's code is compared at the save, so the value
    // cannot pass to another user.
    usuarioDoVendedorForaDaLista_ = ComboBox1->currentIndex() < 0 ? cod_usu->text() : QString();
    vendedorForaDaLista_ = vendedor;
    Botoes(QStringLiteral("G"));
}

void TFrmUsuarios::ReabreUsuarios() {
    // tb_usuarios is a different dataset from the grid's zqrUsuarios, so it needs its own refresh
    // after a change.
    dm_.tb_usuarios.close();
    dm_.tb_usuarios.open();
}

// Tells whether an administrator would remain without this user. With user 1 as 'N' and user 2 as
// 'S', the count is 0 for code 1 (false) and 1 for code 2 (true). No result row is taken as false,
// which refuses the operation.
bool TFrmUsuarios::HaOutroAdministrador(int codigo) {
    const Db::ResultSet r = dm_.conexaoA.select(
        QStringLiteral("SELECT COUNT(*) AS N FROM usuario WHERE OPERADOR_CAIXA = 'N' AND COD_USU <> :COD"),
        {{QStringLiteral("COD"), codigo}});
    return !r.empty() && r.rows[0][u"N"].toInt() > 0;
}

// Checks the fields, settles the values, tests the administrator rule and saves through
// ExecutaGravacao. Each refusal returns before anything is written and leaves the fields as typed.
// A password is required for a new user only.
void TFrmUsuarios::BtnGravarClick() {
    // The login compares names without their surrounding blanks.
    const QString nome = Trim(EdtNome->text());
    if (nome.isEmpty()) {
        showError(cadastro.msgNomeVazio, kInformacao);
        EdtNome->setFocus();
        return;
    }
    const bool alteracao = Tag == 1;
    // A password of blanks is the empty one: on a change it keeps the stored password.
    const bool semSenha = Passwords::normalized(EdtSenha->text()).isEmpty();
    if (!alteracao && semSenha) {
        showError(kSenhaVazia, kInformacao);
        EdtSenha->setFocus();
        return;
    }
    const QString caixa = CheckOperador->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    // No seller chosen: 1, or the one stored for the user shown when the list lacks it.
    const Db::Value vendedor = ComboBox1->currentIndex() >= 0 ? Db::Value(ComboBox1->currentData().toInt())
                               : alteracao && !usuarioDoVendedorForaDaLista_.isEmpty() &&
                                       usuarioDoVendedorForaDaLista_ == cod_usu->text()
                                   ? vendedorForaDaLista_
                                   : Db::Value(1);

    // The window's check first, for a clear answer; the statement checks again, for
    // the other stations.
    if (alteracao && caixa == QLatin1String("S")) {
        try {
            if (!HaOutroAdministrador(StrToInt(Trim(cod_usu->text())))) {
                showInformation(kUltimoAdministradorCaixa, kInformacao);
                CheckOperador->setFocus();
                return;
            }
        } catch (const EConvertError&) {
            // no user shown: the save reports it
        }
    }
    // The first function prepares the statement and its parameters; the second finds the reason
    // when the change matched no row. The result is the user's code, or nothing when the save
    // failed.
    const std::optional<qint64> codigo = ExecutaGravacao(
        alteracao,
        [&](Db::Query& q) {
            if (alteracao) {
                // SENHA_USU enters the statement only when a password was typed, and the :SENHA
                // parameter below follows the same condition. In the WHERE, :CAIXA = 'N' passes at
                // once, while 'S' needs another administrator: for the sole one the count is 0,
                // and no row is changed.
                q.setSql(QStringLiteral("UPDATE USUARIO SET NOME_USU = :NOME, ") +
                         (semSenha ? QString() : QStringLiteral("SENHA_USU = :SENHA, ")) +
                         QStringLiteral("COD_EMPR = :EMPR, OPERADOR_CAIXA = :CAIXA, COD_VEND = :VEND "
                                        "WHERE COD_USU = :COD AND (:CAIXA = 'N' OR ") +
                         kOutroAdministrador + u')');
                q.param(QStringLiteral("COD"), StrToInt(cod_usu->text()));
            } else {
                q.setSql(QStringLiteral("INSERT INTO USUARIO(NOME_USU,SENHA_USU,COD_EMPR,OPERADOR_CAIXA, COD_VEND) "
                                        "VALUES(:NOME,:SENHA,:EMPR,:CAIXA, :VEND)"));
            }
            q.param(QStringLiteral("NOME"), nome);
            if (!semSenha)
                q.param(QStringLiteral("SENHA"), Passwords::makeHash(EdtSenha->text()));
            q.param(QStringLiteral("EMPR"), 1);
            q.param(QStringLiteral("CAIXA"), caixa);
            q.param(QStringLiteral("VEND"), vendedor);
        },
        [&]() -> QString {
            // The row being there means that the administrator condition stopped the update; its
            // absence means that the user was deleted meanwhile.
            const bool existe =
                !dm_.conexaoA
                     .select(QStringLiteral("select COD_USU from usuario where COD_USU = :COD"),
                             {{QStringLiteral("COD"), StrToInt(cod_usu->text())}})
                     .empty();
            return existe ? kUltimoAdministradorCaixa
                          : QStringLiteral("Registro não encontrado: ele pode ter sido excluído em outra estação.");
        });
    if (!codigo)
        return;
    // Shows the name as stored, without its surrounding blanks, and empties the password so that a
    // second save does not write it again.
    EdtNome->setText(nome);
    EdtSenha->clear();
    guarded([&] { ReabreUsuarios(); });
    Botoes(QStringLiteral("G"));
    // After an insert this is the code the server gave, so a following change or deletion acts on
    // the new user.
    cod_usu->setText(QString::number(*codigo));
    MensagemGravado(alteracao);
    guarded([&] { BtnConsultarClick(); });
}

// Refuses, in this order, the only user, the logged-in user and the last administrator, and asks
// for confirmation only then. A code that is not a number means that no user is on view, and
// nothing happens.
void TFrmUsuarios::BtnExcluirClick() {
    int codigo = 0;
    try {
        codigo = StrToInt(Trim(cod_usu->text()));
    } catch (const EConvertError&) {
        return; // no user shown
    }
    const Db::ResultSet total = dm_.conexaoA.select(QStringLiteral("select count(*) as Total from usuario"));
    if (!total.empty() && total.rows[0][u"Total"].toInt() == 1) {
        showMessage(QStringLiteral("Você não pode excluir, porque existe apenas um registro!"));
        return;
    }
    if (codigo == usuarioLogado_) {
        showInformation(kUsuarioLogado, kInformacao);
        return;
    }
    const Db::ResultSet usuario = dm_.conexaoA.select(
        QStringLiteral("select OPERADOR_CAIXA from usuario where COD_USU = :COD"), {{QStringLiteral("COD"), codigo}});
    // A user already gone gives no row and passes this test; the DELETE then finds nothing to
    // remove.
    if (!usuario.empty() && usuario.rows[0][u"OPERADOR_CAIXA"].toString() == QLatin1String("N") &&
        !HaOutroAdministrador(codigo)) {
        showInformation(kUltimoAdministrador, kInformacao);
        return;
    }
    if (askYesNo(QStringLiteral("Confirma a Exclusão?"), QStringLiteral("Exclusão"))) {
        Db::Query& q = dm_.Q_executa;
        try {
            q.close();
            // The table may have changed while the question was on the screen, so the rule is
            // tested again here. A cashier passes the first condition; an administrator needs the
            // count of the others above 0. The count sits in an inner SELECT because some servers,
            // MySQL among them, refuse a DELETE whose subquery reads the same table directly.
            q.setSql(QStringLiteral("DELETE FROM usuario WHERE COD_USU = :COD AND (OPERADOR_CAIXA <> 'N' OR ") +
                     kOutroAdministrador + u')');
            q.param(QStringLiteral("COD"), codigo);
            const Db::ExecResult r = q.execSql();
            q.close();
            // No row deleted has two meanings, told apart by looking for the user: still there,
            // the administrator rule held it; gone, another station deleted it first, which is
            // treated as a successful deletion.
            const bool ficou = r.affectedRows == 0 &&
                               !dm_.conexaoA
                                    .select(QStringLiteral("select COD_USU from usuario where COD_USU = :COD"),
                                            {{QStringLiteral("COD"), codigo}})
                                    .empty();
            if (ficou)
                showInformation(kUltimoAdministrador, kInformacao); // another station took the other one
            else
                Botoes(QStringLiteral("E"));
        } catch (const Db::Error& e) {
            q.close();
            showError(e.text());
        }
    }
    // Reached after a deletion, a refusal by the statement, an error or a "no", so the list is
    // fresh in all these cases; the early returns above skip it.
    ReabreUsuarios();
    BtnConsultarClick();
}

// Accepting and rejecting the dialog both end here. zqrUsuarios belongs to the data module and
// outlives the window, so it is closed by name, and the model is reloaded so that the grid does
// not go on showing rows of a closed dataset.
void TFrmUsuarios::done(int r) {
    FecharTabelas(this);
    dm_.zqrUsuarios.close();
    modelo->reload();
    QDialog::done(r);
}

} // namespace Kordane
