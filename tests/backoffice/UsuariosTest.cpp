/*
 * Drives the window that registers users and checks what it leaves in the database. The tests
 * insert users directly through the fixture's connection, open the window on dm with the code of
 * the logged-in user, and usually pick a record with clica() before changing or deleting it. They
 * then compare the message boxes, the state of the buttons and the stored rows, the latter read
 * through the fixture's connection and not through the window. Users with "N" in OPERADOR_CAIXA
 * count as administrators and those with "S" as cashiers, a difference on which the delete rules
 * rest.
 */
#include "BackofficeTestSupport.h"
#include "ModeloDataset.h"
#include "Passwords.h"
#include "ScriptedMessageBoxes.h"
#include "UFrmUsuarios.h"
#include "Udm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <gtest/gtest.h>

using namespace Kordane;

namespace {

using Answer = MessageBoxes::Answer;
using Icon = MessageBoxes::Icon;

// Users and sellers are set up again for each test. `db` is a connection apart from dm's, so what
// it reads is what the window has really committed.
class UsuariosTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.execute(QStringLiteral("delete from usuario"));
        // Seller 1 is kept because a new user without a chosen seller is stored with that code.
        db.execute(QStringLiteral("delete from vendedor where COD_VEND <> 1"));
        // A second seller with a code other than the default 1, so a choice made in the list can
        // be told from no choice at all.
        db.execute(QStringLiteral("insert into vendedor (COD_VEND, NOME_VEND, ATIVO_VEND, COMISSAO_VEND) values "
                                  "(3, 'CARLOS', 'S', 2)"));
    }
    // Repeats the deletes of SetUp, so the users and the extra seller do not stay behind for other
    // suites on the same database.
    void TearDown() override {
        db.execute(QStringLiteral("delete from usuario"));
        db.execute(QStringLiteral("delete from vendedor where COD_VEND <> 1"));
    }

    // `operador` is "N" for an administrator and "S" for a cashier. The returned code identifies
    // the user in linha() and clica().
    qint64 usuario(const QString& nome, const QString& operador, const QString& senha = QStringLiteral("123")) {
        return insereUsuario(db, nome, senha, operador);
    }
    // The row must exist, since its first result is taken without a check. Each call reads it
    // afresh, so a Row fetched earlier still holds the values from before a save.
    Db::Row linha(qint64 cod) {
        return db.select(QStringLiteral("select * from usuario where COD_USU = :C"), {{QStringLiteral("C"), cod}})
            .rows.at(0);
    }
    // Ordered by code, which for these tests is the order of insertion, so whole lists can be
    // compared.
    QStringList nomes() {
        QStringList n;
        for (const Db::Row& r : db.select(QStringLiteral("select NOME_USU from usuario order by COD_USU")).rows)
            n << r[u"NOME_USU"].toString();
        return n;
    }
    // The grid listed and the row of that user clicked.
    static void clica(TFrmUsuarios& f, qint64 cod) {
        // The grid is empty until this search, so there would be no row to click.
        f.BtnConsultar->click();
        for (int r = 0; r < f.modelo->rowCount(); ++r) {
            if (f.modelo->index(r, 0).data().toString() == QString::number(cod)) {
                // visualRect() gives coordinates of the viewport, so the click must go to the
                // viewport and not to the table. The code is looked up in column 0 and the click
                // lands on the name in column 1.
                const QPoint p = f.DBGrid1->visualRect(f.modelo->index(r, 1)).center();
                QTest::mouseClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, p);
                return;
            }
        }
        // Marks the test as failed but does not stop it; the caller continues with no record
        // selected.
        ADD_FAILURE() << "not in the grid: " << cod;
    }

    RaizDeTeste raiz;
    Db::Connection db{TestDatabase::settings()};
    TDmDados dm;
};

// Compares the window before and after a record is chosen, including the button states and what
// the grid shows for each kind of user.
TEST_F(UsuariosTest, TheGridListsTheUsersAndAClickShowsOne) {
    const qint64 admin = usuario(QStringLiteral("ADMIN"), QStringLiteral("N"));
    const qint64 caixa = usuario(QStringLiteral("MARIA"), QStringLiteral("S"));
    db.execute(QStringLiteral("update usuario set COD_VEND = 3 where COD_USU = :C"), {{QStringLiteral("C"), caixa}});
    ScriptedMessageBoxes boxes;
    TFrmUsuarios f(dm, admin);
    f.show();
    EXPECT_EQ(f.Tag, 0);
    // The state with no record chosen. It turns into "100111" once a record is shown, and the
    // other tests use the same two texts to tell the states apart.
    EXPECT_EQ(botoesDe(f), QStringLiteral("011001"));
    EXPECT_EQ(f.focusWidget(), f.EdtNome);
    EXPECT_EQ(f.BtnConsultar->toolTip(), QStringLiteral("Localizar Registro (F2)"));
    EXPECT_EQ(f.modelo->rowCount(), 0) << "the grid stays empty until the search";
    EXPECT_EQ(f.ComboBox1->count(), 2);
    EXPECT_EQ(f.EdtNome->maxLength(), 10);
    EXPECT_EQ(f.EdtSenha->maxLength(), 6);
    EXPECT_EQ(f.EdtSenha->echoMode(), QLineEdit::Password);

    clica(f, caixa);
    EXPECT_EQ(f.modelo->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
    EXPECT_EQ(f.modelo->headerData(1, Qt::Horizontal).toString(), QStringLiteral(" Nome do Usuario"));
    EXPECT_EQ(f.modelo->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Operador de Caixa?"));
    // The grid translates the stored flag: ADMIN's "N" reads ADMINISTRADOR and MARIA's "S" reads
    // OPERADOR DE CAIXA.
    EXPECT_EQ(f.modelo->index(0, 2).data().toString(), QStringLiteral("ADMINISTRADOR"));
    EXPECT_EQ(f.modelo->index(1, 2).data().toString(), QStringLiteral("OPERADOR DE CAIXA"));
    EXPECT_EQ(f.cod_usu->text(), QString::number(caixa));
    EXPECT_EQ(f.EdtNome->text(), QStringLiteral("MARIA"));
    // Only a hash is stored, so there is no password to show. An empty field on a change therefore
    // has to mean "keep the present one".
    EXPECT_TRUE(f.EdtSenha->text().isEmpty());
    EXPECT_TRUE(f.CheckOperador->isChecked());
    EXPECT_EQ(f.ComboBox1->currentText(), QStringLiteral("CARLOS"));
    EXPECT_EQ(f.DBEdit1->text(), QStringLiteral("3"));
    EXPECT_EQ(botoesDe(f), QStringLiteral("100111"));
    // The seller can be changed only after BtnAlterar, as the next tests do.
    EXPECT_FALSE(f.ComboBox1->isEnabled());

    // No function key acts; Esc closes.
    for (Qt::Key k : {Qt::Key_F2, Qt::Key_F5, Qt::Key_F6, Qt::Key_F8, Qt::Key_F9})
        QTest::keyClick(f.DBGrid1, k);
    // The same state as before the keys: F2 does nothing here, although the tooltip of the search
    // button names it.
    EXPECT_EQ(botoesDe(f), QStringLiteral("100111"));
    QTest::keyClick(f.DBGrid1, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(boxes.shown().empty());
}

// A new user is stored with the name trimmed, the password's hash and the seller.
TEST_F(UsuariosTest, NewUsers) {
    const qint64 admin = usuario(QStringLiteral("ADMIN"), QStringLiteral("N"));
    // An empty `guardado` marks a case that must be refused with `mensagem`; otherwise it is the
    // name as stored, and `codVend` the seller's code expected in the row.
    struct Caso {
        QString nome, senha, vendedor;
        bool caixa;
        QString mensagem; // refused with this, nothing written
        QString guardado;
        int codVend;
    };
    const QString ok = QStringLiteral("Cadastro realizado com sucesso!");
    // "  ana " is stored as "ANA", trimmed and in capitals, with seller 1 because none was chosen.
    // A name or a password made only of spaces counts as empty.
    const Caso casos[] = {
        {QStringLiteral("  ana "), QStringLiteral("ab12"), QString(), false, ok, QStringLiteral("ANA"), 1},
        {QStringLiteral("bia"), QStringLiteral("9"), QStringLiteral("CARLOS"), true, ok, QStringLiteral("BIA"), 3},
        {QStringLiteral("   "), QStringLiteral("1"), QString(), false,
         QStringLiteral("Digite o Nome do Usuário a ser cadastrada!"), {}, 0},
        {QStringLiteral("caio"), QStringLiteral("   "), QString(), false, TFrmUsuarios::kSenhaVazia, {}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome.toStdString());
        const int antes = nomes().size();
        ScriptedMessageBoxes boxes;
        TFrmUsuarios f(dm, static_cast<int>(admin));
        f.show();
        digita(f.EdtNome, c.nome);
        digita(f.EdtSenha, c.senha);
        f.CheckOperador->setChecked(c.caixa);
        // Without a name the list is left untouched, which is the case that must end up with
        // seller 1.
        if (!c.vendedor.isEmpty())
            f.ComboBox1->setCurrentIndex(f.ComboBox1->findText(c.vendedor));
        f.BtnGravar->click();
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, c.mensagem);
        EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Informação"));
        if (c.guardado.isEmpty()) {
            EXPECT_EQ(boxes.shown()[0].icon, Icon::Error);
            EXPECT_EQ(nomes().size(), antes);
            // After a refusal the window is still in the state it opened in, so the entry can be
            // corrected.
            EXPECT_EQ(botoesDe(f), QStringLiteral("011001"));
            continue;
        }
        EXPECT_EQ(boxes.shown()[0].icon, Icon::Information);
        // After the save the window shows the code of the new record, and that leads to its row.
        const Db::Row r = linha(f.cod_usu->text().toLongLong());
        EXPECT_EQ(r[u"NOME_USU"].toString(), c.guardado);
        EXPECT_EQ(r[u"COD_VEND"].toInt(), c.codVend);
        EXPECT_EQ(r[u"COD_EMPR"].toInt(), 1);
        EXPECT_EQ(r[u"OPERADOR_CAIXA"].toString(), c.caixa ? QStringLiteral("S") : QStringLiteral("N"));
        EXPECT_TRUE(Passwords::isHash(r[u"SENHA_USU"].toString()));
        // Looked up with the name as typed and the password in capitals: "  ana " with "AB12" must
        // find the user entered with "ab12". Comparing the stored hash with a text would not show
        // this.
        const std::optional<Db::Row> entra = Passwords::findUser(db, c.nome, c.senha.toUpper());
        ASSERT_TRUE(entra.has_value());
        EXPECT_EQ((*entra)[u"COD_USU"].toInt(), r[u"COD_USU"].toInt());
        EXPECT_EQ(botoesDe(f), QStringLiteral("100111"));
        EXPECT_EQ(f.modelo->rowCount(), nomes().size()) << "the grid lists every user";
    }
}

// Empty and all-space passwords keep the hash; "12" replaces it. The name changes in each round,
// so an unchanged hash cannot be the result of a save that never happened.
TEST_F(UsuariosTest, AChangeWithoutPasswordKeepsTheStoredHash) {
    const qint64 admin = usuario(QStringLiteral("ADMIN"), QStringLiteral("N"));
    const qint64 ana = usuario(QStringLiteral("ANA"), QStringLiteral("S"), QStringLiteral("111"));
    struct Caso {
        QString senha;
        bool mantem;
    };
    const Caso casos[] = {{QString(), true}, {QStringLiteral("    "), true}, {QStringLiteral("12"), false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.senha.toStdString());
        // Read in every round, as the hash to compare with is the one stored just before this
        // save.
        const QString antes = linha(ana)[u"SENHA_USU"].toString();
        ScriptedMessageBoxes boxes;
        TFrmUsuarios f(dm, static_cast<int>(admin));
        f.show();
        clica(f, ana);
        f.BtnAlterar->click();
        EXPECT_TRUE(f.ComboBox1->isEnabled());
        f.EdtNome->setText(QStringLiteral("ANA2"));
        digita(f.EdtSenha, c.senha);
        f.BtnGravar->click();
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Alteração no cadastro realizado com sucesso!")});
        const Db::Row r = linha(ana);
        EXPECT_EQ(r[u"NOME_USU"].toString(), QStringLiteral("ANA2"));
        EXPECT_EQ(r[u"COD_VEND"].toInt(), 1) << "no seller chosen";
        if (c.mantem) {
            EXPECT_EQ(r[u"SENHA_USU"].toString(), antes);
        } else {
            EXPECT_NE(r[u"SENHA_USU"].toString(), antes);
            // The new password is found with spaces around it and the name in small letters, so
            // the lookup tolerates both.
            EXPECT_TRUE(Passwords::findUser(db, QStringLiteral("ana2"), QStringLiteral(" 12 ")).has_value());
        }
        // Back to the old name, so that the next round's change to ANA2 is a real one again.
        db.execute(QStringLiteral("update usuario set NOME_USU = 'ANA' where COD_USU = :C"), {{QStringLiteral("C"), ana}});
    }
}

// A user whose seller the list lacks (a deleted seller, or none) keeps it through a
// save that chose no other; a new user without a seller gets seller 1.
TEST_F(UsuariosTest, ASellerTheListLacksIsKeptByAPlainSave) {
    const qint64 admin = usuario(QStringLiteral("ADMIN"), QStringLiteral("N"));
    const qint64 ana = usuario(QStringLiteral("ANA"), QStringLiteral("S"));
    // Seller 9 does not exist, as SetUp leaves only 1 and 3; nullptr stands for no seller. The
    // list type is spelled out because it cannot be deduced from a text and a nullptr together.
    for (const char* guardado : std::initializer_list<const char*>{"9", nullptr}) {
        SCOPED_TRACE(guardado ? guardado : "NULL");
        db.execute(QStringLiteral("update usuario set COD_VEND = :V where COD_USU = :C"),
                   {{QStringLiteral("V"), guardado ? Db::Value(QString::fromLatin1(guardado).toInt()) : Db::Value()},
                    {QStringLiteral("C"), ana}});
        ScriptedMessageBoxes boxes;
        TFrmUsuarios f(dm, static_cast<int>(admin));
        f.show();
        clica(f, ana);
        // Nothing is selected in either case, so the save cannot take the seller from the list and
        // must leave the stored value alone.
        ASSERT_EQ(f.ComboBox1->currentIndex(), -1);
        f.BtnAlterar->click();
        f.EdtNome->setText(QStringLiteral("ANA2"));
        f.BtnGravar->click();
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Alteração no cadastro realizado com sucesso!")});
        const Db::Row r = linha(ana);
        EXPECT_EQ(r[u"NOME_USU"].toString(), QStringLiteral("ANA2"));
        // Null must stay null: turning it into 0 or into the default 1 would be a change nobody
        // chose.
        EXPECT_EQ(r[u"COD_VEND"].isNull(), guardado == nullptr);
        if (guardado) {
            EXPECT_EQ(r[u"COD_VEND"].toInt(), 9);
        }

        // A new user right after, no seller chosen: seller 1.
        boxes.clear();
        // Done in the same window on purpose: the seller kept for ANA, 9 or null, must not pass on
        // to the next new user.
        f.BtnNovo->click();
        digita(f.EdtNome, QStringLiteral("BRUNO"));
        digita(f.EdtSenha, QStringLiteral("456"));
        f.BtnGravar->click();
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Cadastro realizado com sucesso!")});
        EXPECT_EQ(db.select(QStringLiteral("select COD_VEND from usuario where NOME_USU = 'BRUNO'")).rows.at(0)[u"COD_VEND"].toInt(),
                  1);
        // The second round adds a BRUNO again and takes the first one found by name, which must be
        // its own.
        db.execute(QStringLiteral("delete from usuario where NOME_USU = 'BRUNO'"));
    }
}

// Two administrators and a cashier: the back office keeps one administrator, and
// nobody deletes the user logged in.
TEST_F(UsuariosTest, TheLastAdministratorAndTheLoggedInUserStay) {
    const qint64 adm1 = usuario(QStringLiteral("ADM1"), QStringLiteral("N"));
    const qint64 adm2 = usuario(QStringLiteral("ADM2"), QStringLiteral("N"));
    const qint64 caixa = usuario(QStringLiteral("CAIXA"), QStringLiteral("S"));
    enum Acao { Exclui, MarcaCaixa };
    // One attempt: who is logged in, which user is chosen, what is tried, the refusal expected,
    // and the names left afterwards.
    struct Passo {
        qint64 logado, usuario;
        Acao acao;
        QString recusa; // empty: done
        QStringList ficam;
    };
    const QStringList todos{QStringLiteral("ADM1"), QStringLiteral("ADM2"), QStringLiteral("CAIXA")};
    const QStringList semAdm2{QStringLiteral("ADM1"), QStringLiteral("CAIXA")};
    // The steps share one database and depend on their order. Once step 2 has deleted ADM2, ADM1
    // is the last administrator, so step 3 may not make him a cashier and step 4 may not delete
    // him. In step 4 the cashier is logged in, so that the rule about the logged-in user does not
    // answer first. Step 6 leaves ADM1 alone, and step 7 gets the message about the only record
    // instead of the one about the last administrator.
    const Passo passos[] = {
        {adm1, adm1, Exclui, TFrmUsuarios::kUsuarioLogado, todos},
        {adm1, adm2, Exclui, {}, semAdm2},
        {adm1, adm1, MarcaCaixa, TFrmUsuarios::kUltimoAdministradorCaixa, semAdm2},
        {caixa, adm1, Exclui, TFrmUsuarios::kUltimoAdministrador, semAdm2},
        {adm1, caixa, MarcaCaixa, {}, semAdm2}, // a cashier stays a cashier
        {adm1, caixa, Exclui, {}, {QStringLiteral("ADM1")}},
        {0, adm1, Exclui, QStringLiteral("Você não pode excluir, porque existe apenas um registro!"),
         {QStringLiteral("ADM1")}},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(p.logado).arg(p.usuario).arg(p.acao).toStdString());
        ScriptedMessageBoxes boxes;
        TFrmUsuarios f(dm, static_cast<int>(p.logado));
        f.show();
        clica(f, p.usuario);
        if (p.acao == Exclui) {
            // A question is scripted only where the delete should go through; the refusals come
            // without asking first.
            if (p.recusa.isEmpty())
                boxes.expectQuestion(QStringLiteral("Confirma a Exclusão?"), Answer::Yes);
            f.BtnExcluir->click();
        } else {
            f.BtnAlterar->click();
            f.CheckOperador->setChecked(true);
            f.BtnGravar->click();
        }
        EXPECT_EQ(nomes(), p.ficam);
        if (p.recusa.isEmpty()) {
            // A delete that is done shows only its question, and a change only its success
            // message, so one box is right for both.
            EXPECT_EQ(boxes.texts().size(), 1) << boxes.texts().join(u'|').toStdString();
        } else {
            EXPECT_EQ(boxes.texts(), QStringList{p.recusa});
        }
    }
    // The refused change of step 3 must not have reached the database in part.
    EXPECT_EQ(linha(adm1)[u"OPERADOR_CAIXA"].toString(), QStringLiteral("N"));
}

// Here the delete is allowed, so only the answer stops it. The record stays selected and the grid
// keeps both users.
TEST_F(UsuariosTest, ADeleteAnsweredNoKeepsTheUser) {
    const qint64 admin = usuario(QStringLiteral("ADMIN"), QStringLiteral("N"));
    const qint64 caixa = usuario(QStringLiteral("CAIXA"), QStringLiteral("S"));
    ScriptedMessageBoxes boxes;
    TFrmUsuarios f(dm, static_cast<int>(admin));
    f.show();
    clica(f, caixa);
    boxes.expectQuestion(QStringLiteral("Confirma a Exclusão?"), Answer::No);
    f.BtnExcluir->click();
    EXPECT_EQ(nomes(), QStringList({QStringLiteral("ADMIN"), QStringLiteral("CAIXA")}));
    EXPECT_EQ(f.modelo->rowCount(), 2);
    EXPECT_EQ(botoesDe(f), QStringLiteral("100111"));
}

// Station A has deleted one of the two administrators and not yet committed: station
// B's delete of the other one waits for it and cannot go through; once A commits, B
// is refused.
TEST_F(UsuariosTest, TwoStationsCannotTakeAwayTheLastTwoAdministrators) {
    const qint64 adm1 = usuario(QStringLiteral("ADM1"), QStringLiteral("N"));
    const qint64 adm2 = usuario(QStringLiteral("ADM2"), QStringLiteral("N"));
    const qint64 caixa = usuario(QStringLiteral("CAIXA"), QStringLiteral("S"));
    {
        ScriptedMessageBoxes boxes;
        TDmDados dmA;
        // Opened on station A's connection before its window is used, so the delete made there
        // stays uncommitted and keeps its locks until the commit below.
        dmA.conexaoA.execute(QStringLiteral("start transaction"));
        TFrmUsuarios a(dmA, static_cast<int>(caixa));
        a.show();
        clica(a, adm2);
        boxes.expectQuestion(QStringLiteral("Confirma a Exclusão?"), Answer::Yes);
        a.BtnExcluir->click();

        // Both stations run in this one thread, so A cannot commit while B waits. One second lets
        // the wait end in an error quickly instead of holding the test for the server's usual
        // limit.
        dm.conexaoA.execute(QStringLiteral("set session innodb_lock_wait_timeout = 1"));
        TFrmUsuarios b(dm, static_cast<int>(caixa));
        b.show();
        clica(b, adm1);
        boxes.expectQuestion(QStringLiteral("Confirma a Exclusão?"), Answer::Yes);
        b.BtnExcluir->click();
        EXPECT_TRUE(boxes.last().contains(QStringLiteral("Lock wait timeout"))) << boxes.last().toStdString();
        // ADM2 is gone for everybody only from here on; until then B could not know whether ADM1
        // was the last administrator.
        dmA.conexaoA.execute(QStringLiteral("commit"));
    }
    // Only A's delete took effect; the one that ran into the timeout removed nothing.
    EXPECT_EQ(nomes(), QStringList({QStringLiteral("ADM1"), QStringLiteral("CAIXA")}));

    ScriptedMessageBoxes boxes;
    TFrmUsuarios b(dm, static_cast<int>(caixa));
    b.show();
    clica(b, adm1);
    // No question is scripted this time: with A's delete committed, ADM1 is visibly the last
    // administrator and the refusal comes at once.
    b.BtnExcluir->click();
    EXPECT_EQ(boxes.texts(), QStringList{TFrmUsuarios::kUltimoAdministrador});
    EXPECT_EQ(nomes(), QStringList({QStringLiteral("ADM1"), QStringLiteral("CAIXA")}));
}

} // namespace
