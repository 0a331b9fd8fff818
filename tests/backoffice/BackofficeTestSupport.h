#pragma once

#include "DbConnection.h"
#include "IniFile.h"
#include "LocalDatabaseServer.h"
#include "NumberFormat.h"
#include "Passwords.h"
#include "Paths.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QDir>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

// The program's namespace, declared here so the helpers compile without its headers.
namespace Kordane {}
using namespace Kordane;

// A root folder of its own for one test (the C: drive of the programs), whose
// installation settings (readable by their owner only, as the programs require)
// point the back office at the test database. The previous
// root comes back when it goes.
class RaizDeTeste {
public:
    RaizDeTeste() : dir_(QStringLiteral("/tmp/bo-XXXXXX")), anterior_(qgetenv("TAVORY_ROOT")) {
        qputenv("TAVORY_ROOT", dir_.path().toLocal8Bit());
        QDir().mkpath(Paths::installDir());
        const Db::ConnectionSettings s = TestDatabase::settings();
        instalacao().writeInteger(QStringLiteral("banco"), QStringLiteral("Porta"), static_cast<int>(s.port));
        instalacao().writeString(QStringLiteral("banco"), QStringLiteral("Banco"), s.database);
        instalacao().writeString(QStringLiteral("banco"), QStringLiteral("Senha"), s.password);
    }
    ~RaizDeTeste() { qputenv("TAVORY_ROOT", anterior_); }
    RaizDeTeste(const RaizDeTeste&) = delete;
    RaizDeTeste& operator=(const RaizDeTeste&) = delete;

    QString path() const { return dir_.path(); }
    static IniFile instalacao() { return IniFile(Paths::installationSettingsFile()); }
    static IniFile configuracao() { return IniFile(Paths::configIni()); }

private:
    QTemporaryDir dir_;
    QByteArray anterior_;
};

// A product row with the values a test cares about (numbers as typed, "1,5"); the
// rest as the product window saves it. A null stock text stores no stock at all.
struct ProdutoDeTeste {
    QString barra;
    QString nome;
    const char* custo = "0";
    const char* margem = "0";
    const char* varejo = "0";
    const char* estoque = "0";
    int grupo = 1;
    int unidade = 1;
};

inline qint64 insereProduto(Db::Connection& db, const ProdutoDeTeste& p) {
    auto numero = [](const char* t) { return t ? Db::Value(*parseDecimalBr(QString::fromLatin1(t))) : Db::Value(); };
    return static_cast<qint64>(
        db.execute(QStringLiteral("insert into produto (CODIGO_BARRA_PRO, TP_PRODUTO, NOME_PRO, DESC_CUPOM, COD_MARC, "
                                  "COD_SEC, COD_GRUP, COD_SGRUP, COD_UNI_ENT, COD_UNI_SAI, PRECO_VAREJO, PRECO_PROMOCAO, "
                                  "PRECO_PRAZO, MARGEM_LUCRO, QUANT_ESTOQ, CONTROLA_ESTOQUE_PRO, ATIVO_PRO) values (:B, "
                                  "'PRODUTO ACABADO', :N, :N, 1, 1, :G, 1, :U, :U, :V, 0, :C, :M, :Q, 'S', 'S')"),
                   {{"B", p.barra},
                    {"N", p.nome},
                    {"G", p.grupo},
                    {"U", p.unidade},
                    {"V", numero(p.varejo)},
                    {"C", numero(p.custo)},
                    {"M", numero(p.margem)},
                    {"Q", numero(p.estoque)}})
            .insertId);
}

// A user row: its name, password (stored as its hash), whether a cash operator ("S")
// or an administrator ("N"), and its seller.
inline qint64 insereUsuario(Db::Connection& db, const QString& nome, const QString& senha = QStringLiteral("123"),
                            const QString& operador = QStringLiteral("N"), const Db::Value& vendedor = 1) {
    return static_cast<qint64>(
        db.execute(QStringLiteral("insert into usuario (NOME_USU, SENHA_USU, COD_EMPR, OPERADOR_CAIXA, COD_VEND) "
                                  "values (:NOME, :SENHA, 1, :OP, :VEND)"),
                   {{QStringLiteral("NOME"), nome},
                    {QStringLiteral("SENHA"), Passwords::makeHash(senha)},
                    {QStringLiteral("OP"), operador},
                    {QStringLiteral("VEND"), vendedor}})
            .insertId);
}

// A small picture in JPEG, of one colour.
inline QByteArray jpeg(Qt::GlobalColor cor) {
    QImage imagem(40, 20, QImage::Format_RGB32);
    imagem.fill(cor);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "JPEG");
    return bytes;
}

// A decimal typed with a comma ("2,5"), for comparing with what was stored.
inline Money dec(const char* texto) { return *parseDecimalBr(QString::fromLatin1(texto)); }

// Types text into an edit as a user would, one key at a time.
// Points a connection at a port where no server listens.
inline void apontaParaServidorMorto(Db::Connection& conexao) {
    Db::ConnectionSettings morto = conexao.settings();
    morto.port = LocalDatabaseServer::freeLoopbackPort();
    conexao.setSettings(morto);
}

inline void digita(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    QTest::keyClicks(edit, text);
}

// The entry of a menu bar, in any of its menus, with this text; null when none.
inline QAction* acaoDoMenu(QMenuBar* barra, const QString& texto) {
    std::function<QAction*(QMenu*)> procura = [&](QMenu* menu) -> QAction* {
        for (QAction* a : menu->actions()) {
            if (a->menu()) {
                if (QAction* achada = procura(a->menu()))
                    return achada;
            } else if (a->text() == texto) {
                return a;
            }
        }
        return nullptr;
    };
    for (QAction* a : barra->actions())
        if (QAction* achada = procura(a->menu()))
            return achada;
    return nullptr;
}

// Runs `acao` on the modal window the next exec() shows, once it is up.
inline void quandoAbrir(std::function<void(QWidget*)> acao) {
    QTimer::singleShot(0, [acao] {
        QWidget* janela = QApplication::activeModalWidget();
        acao(janela);
    });
}

// The enabled state of a registration window's BtnNovo, BtnGravar, BtnCancelar,
// BtnAlterar, BtnExcluir and BtnConsultar, as 1 and 0.
template <class Janela>
QString botoesDe(const Janela& f) {
    QString s;
    for (const QToolButton* b : {f.BtnNovo, f.BtnGravar, f.BtnCancelar, f.BtnAlterar, f.BtnExcluir, f.BtnConsultar})
        s += b->isEnabled() ? u'1' : u'0';
    return s;
}
