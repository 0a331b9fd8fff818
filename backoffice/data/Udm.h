#pragma once

#include "DbQuery.h"
#include "DbConnection.h"

#include <QObject>
#include <QString>
#include <optional>

namespace Kordane {

// The back office's data module: the one database connection and the datasets that
// several windows share. Created first, it lives for the whole run. Windows add the
// members they share here as they come.
class TDmDados : public QObject {
    Q_OBJECT
public:
    // The connection takes the installation's settings (localhost, 3310, rovirozur,
    // root, no password unless instalacao.ini says otherwise); nothing is opened yet.
    explicit TDmDados(QObject* parent = nullptr);
    ~TDmDados() override;

    // Puts back the install folder's missing scripts, checks the database service
    // (starting it or setting its recovery policy) and opens the connection. A
    // failure is shown and the start goes on.
    void DataModuleCreate();

    Db::Connection conexaoA;

    Db::Query tb_empresa;    // table empresa
    Db::Query tb_usuarios;   // table usuario (filtered to the logged-in user after login)
    Db::Query ztblRede;      // table rede: id, IP
    Db::Query Q_Produtos;    // products with brand, section, group, subgroup and sale unit
    Db::Query Q_RelVencidos; // expiring and expired products (statement set by its user)
    Db::Query Q_Produtos_inventario; // the inventory and expiry reports' products (statement set by its user), streamed

    // The scratch query of most writes: each user sets its statement and runs it.
    Db::Query Q_executa;
    Db::Query tb_marcas;             // table marcas
    Db::Query tb_UnidadesMedidas;    // table unidade_medida
    Db::Query tb_secao;              // table secao
    Db::Query tb_produtos;           // table produto: the product the product window shows (:COD_PRO)
    Db::Query tb_fpagamentos;        // table formas_pagamento
    Db::Query tb_classifica_cliente; // table classif_cliente, searched through a filter
    Db::Query tb_vendedor;           // table vendedor
    Db::Query zqrUsuarios;           // every user with its kind (Tipo), for the users' grid
    // The shared queries of the product, client and seller searches: each search
    // writes its statement anew, and the statement of the last one stays.
    Db::Query QProd;
    Db::Query QConsCliente;
    Db::Query Q_Consulta_Vendedor;
    // The supplier search's query, which the supplier window shows and the goods-in
    // windows follow; its last statement stays for the whole run.
    Db::Query Q_Consulta_Fornecedor;
    // Table impressora: the receipt printer's paper width of the station's settings.
    Db::Query ZtblImpressora;
    // TamanhoImpressao (80 or 58, millimetres) of the first impressora row, read with
    // ZtblImpressora opened and closed again; none without a row or a value.
    std::optional<int> TamanhoImpressao();

    static const QString kQProd;        // statement base of QProd
    static const QString kQConsCliente; // statement base of QConsCliente
};

// The one instance, while it exists.
extern TDmDados* DmDados;

// The state of a service in the Windows service manager's numbers (4 = running); 0
// when it cannot be read. Only this machine (an empty name) and the local database
// service "mysql_Orvia" can be read here. Never throws.
int ServiceGetStatus(const QString& machine, const QString& service);
bool ServiceRunning(const QString& machine, const QString& service);

// The service check of the start, run by the data module and again by the main
// window: a service that does not run is made and started, not awaited; a running
// one gets its recovery policy once ([configuracao] DetServico of Cofiguracao.ini
// becomes 1). False, with the error's text, when that key could not be written.
bool VerificaServico(QString* erro);

} // namespace Kordane
