#pragma once

#include "Clock.h"
#include "DbConnection.h"
#include "NumberFormat.h"
#include "Passwords.h"
#include "ScriptedMessageBoxes.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The program's namespace, declared here so the helpers compile without its headers.
namespace Pellion {}
using namespace Pellion;

// A decimal as typed with a comma ("12,5").
inline Money m(const char* text) { return *parseDecimalBr(QString::fromUtf8(text)); }

// A product the point of sale can sell: its barcode, stock, whether the stock is
// controlled ('S' or 'N'), retail, promotional and term price, whether it is active,
// and its name ("PRODUTO <barcode>" unless given).
inline qint64 insertProduct(Db::Connection& db, const QString& barcode, const char* stock, const char* controlled,
                            const char* retail, const char* promotion = "0", const char* cost = "0",
                            const char* active = "S", const QString& name = QString()) {
    return static_cast<qint64>(
        db.execute(QStringLiteral("insert into produto (CODIGO_BARRA_PRO, TP_PRODUTO, NOME_PRO, DESC_CUPOM, COD_MARC, "
                                  "COD_SEC, COD_GRUP, COD_SGRUP, COD_UNI_ENT, COD_UNI_SAI, PRECO_VAREJO, "
                                  "PRECO_PROMOCAO, PRECO_PRAZO, QUANT_ESTOQ, CONTROLA_ESTOQUE_PRO, ATIVO_PRO) "
                                  "values (:B, '', :N, :N, 1, 1, 0, 0, 1, 1, :V, :P, :C, :Q, :S, :A)"),
                   {{"B", barcode},
                    {"N", name.isEmpty() ? QStringLiteral("PRODUTO ") + barcode : name},
                    {"V", m(retail)},
                    {"P", m(promotion)},
                    {"C", m(cost)},
                    {"Q", m(stock)},
                    {"S", QString::fromLatin1(controlled)},
                    {"A", QString::fromLatin1(active)}})
            .insertId);
}

// An installation folder of the test's own (TAVORY_ROOT), for as long as it lives:
// logo, photos and settings files land there; the previous root comes back after.
class OwnRoot {
public:
    OwnRoot() : previous_(qgetenv("TAVORY_ROOT")) { qputenv("TAVORY_ROOT", dir_.path().toLocal8Bit()); }
    ~OwnRoot() { qputenv("TAVORY_ROOT", previous_); }
    OwnRoot(const OwnRoot&) = delete;
    OwnRoot& operator=(const OwnRoot&) = delete;
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
};

// Runs an action on the modal window of type W from inside its own event loop, once it
// is shown (and ready, when a condition is given). A window that never comes fails the
// test, and whatever modal window is up then is closed so that the test ends.
template <class W>
void whenShown(std::function<void(W&)> action, std::function<bool(W&)> ready = {}) {
    auto* timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        W* w = qobject_cast<W*>(QApplication::activeModalWidget());
        if (w && w->isVisible() && (!ready || ready(*w))) {
            timer->stop();
            timer->deleteLater();
            action(*w);
            return;
        }
        if (clock->elapsed() > 10000) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "the window " << W::staticMetaObject.className() << " was never shown";
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        }
    });
    timer->start(5);
}

// A fresh set of users, tills and network address for each test, the clock fixed at
// 15/03/2024 10:30:00, and message boxes that answer from a script.
class PosTest : public ::testing::Test {
protected:
    static inline const QDate kDia{2024, 3, 15};

    static void SetUpTestSuite() {
        if (hash123().isEmpty())
            hash123() = Passwords::makeHash(QStringLiteral("123"));
    }
    static QString& hash123() {
        static QString h;
        return h;
    }

    void SetUp() override {
        for (const char* table : {"usuario", "caixa", "rede"})
            db.execute(QStringLiteral("delete from %1").arg(QString::fromLatin1(table)));
        setClock(&clock);
    }
    void TearDown() override {
        setClock(nullptr);
        db.execute(QStringLiteral("delete from rede"));
    }

    qint64 addUser(const QString& name, const QString& operador, const Db::Value& codVend = Db::Value(),
                   const QString& hash = QString()) {
        return static_cast<qint64>(
            db.execute(QStringLiteral("insert into usuario (NOME_USU, SENHA_USU, COD_EMPR, OPERADOR_CAIXA, COD_VEND) "
                                      "values (:N, :S, 1, :O, :V)"),
                       {{"N", name}, {"S", hash.isEmpty() ? hash123() : hash}, {"O", operador}, {"V", codVend}})
                .insertId);
    }
    qint64 addTill(qint64 codUsu, QDate dia, const QString& status, Money abertura = Money::fromInt(100)) {
        return static_cast<qint64>(
            db.execute(QStringLiteral("insert into caixa (COD_USU, DATA_ABERTURA, HORA_ABERTURA, VL_ABERTURA, SALDO, "
                                      "VL_FECHAMENTO, STATUS) values (:U, :D, '08:00:00', :V, 80, 200, :S)"),
                       {{"U", codUsu}, {"D", dia}, {"V", abertura}, {"S", status}})
                .insertId);
    }
    Db::ResultSet tills() { return db.select(QStringLiteral("select * from caixa order by COD_CAIXA")); }
    void storeAddress(const Db::Value& ip) {
        db.execute(QStringLiteral("insert into rede (IP) values (:IP)"), {{"IP", ip}});
    }

    Db::Connection db{TestDatabase::settings()};
    FixedClock clock{QDateTime(kDia, QTime(10, 30, 0))};
    ScriptedMessageBoxes boxes;
};
