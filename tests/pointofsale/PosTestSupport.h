#pragma once

#include "Clock.h"
#include "DbConnection.h"
#include "Passwords.h"
#include "ScriptedMessageBoxes.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The program's namespace, declared here so the helpers compile without its headers.
namespace Pellion {}
using namespace Pellion;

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
