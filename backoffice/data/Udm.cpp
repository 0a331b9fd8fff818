#include "Udm.h"

#include "IniFile.h"
#include "MessageBoxes.h"
#include "Paths.h"
#include "ScriptsInstalacao.h"
#include "ServicoBanco.h"

#include <QSysInfo>

namespace Kordane {

TDmDados* DmDados = nullptr;

namespace {

const QString kQProdutos = QStringLiteral(
    "select P.COD_PRO, P.CODIGO_BARRA_PRO, P.ESTOQUE_MINIMO, P.QUANT_ESTOQ, P.NOME_PRO, P.PRECO_VAREJO, "
    "P.PRECO_PROMOCAO, P.DATA_VALIDADE, M.DESCRICAO, S.NOME_SEC, G.DESCRICAO as DESCRICAO_1, "
    "SG.DESCRICAO as DESCRICAO_2, U.DESCRICAO as DESCRICAO_3 "
    "from produto P "
    "inner join marcas M on (M.CODIGO = P.COD_MARC) "
    "inner join secao S on (S.COD_SEC = P.COD_SEC) "
    "inner join secao_grupo G on (G.COD_GRUPO = P.COD_GRUP and G.COD_SEC = P.COD_SEC) "
    "inner join secao_grupo_subgrupo SG on (SG.COD_SUBGRUPO = P.COD_SGRUP and SG.COD_SEC = P.COD_SEC "
    "and SG.COD_GRUPO = P.COD_GRUP) "
    "inner join unidade_medida U on (U.CODIGO = P.COD_UNI_SAI)");

} // namespace

// The product search's statement base: every product column, the expiry date as
// text and the names of its section, group, subgroup, units and brand. A product
// whose section, unit or brand row is missing is never listed.
const QString TDmDados::kQProd = QStringLiteral(
    "SELECT P.*, DATE_FORMAT(DATA_VALIDADE,\"%d/%m/%Y\") as validade, S.NOME_SEC, G.DESCRICAO, "
    "SG.DESCRICAO as DESCRICAO_1, UE.DESCRICAO as UND_ENTRADA, US.DESCRICAO as UND_SAIDA, "
    "M.DESCRICAO as DESCRICAO_2 "
    "FROM PRODUTO P "
    "INNER JOIN SECAO S ON (S.COD_SEC = P.COD_SEC) "
    "INNER JOIN UNIDADE_MEDIDA UE ON (UE.CODIGO = P.COD_UNI_ENT) "
    "INNER JOIN UNIDADE_MEDIDA US ON (US.CODIGO = P.COD_UNI_SAI) "
    "INNER JOIN MARCAS M ON (M.CODIGO = P.COD_MARC) "
    "LEFT OUTER JOIN SECAO_GRUPO G ON (G.COD_SEC = P.COD_SEC AND G.COD_GRUPO = P.COD_GRUP) "
    "LEFT OUTER JOIN SECAO_GRUPO_SUBGRUPO SG ON (SG.COD_SEC = P.COD_SEC AND SG.COD_GRUPO = P.COD_GRUP "
    "AND SG.COD_SUBGRUPO = P.COD_SGRUP)");

const QString TDmDados::kQConsCliente =
    QStringLiteral("SELECT C.*, S.NOME_CLA FROM CLIENTE C INNER JOIN CLASSIF_CLIENTE S ON (C.COD_CLA = S.COD_CLA)");

TDmDados::TDmDados(QObject* parent)
    : QObject(parent), conexaoA(Db::ConnectionSettings::fromInstallation()),
      tb_empresa(conexaoA, QStringLiteral("select * from empresa order by COD_EMP")),
      tb_usuarios(conexaoA, QStringLiteral("select COD_USU, NOME_USU, SENHA_USU, COD_EMPR, OPERADOR_CAIXA "
                                           "from usuario order by COD_USU")),
      ztblRede(conexaoA, QStringLiteral("select id, IP from rede order by id")), Q_Produtos(conexaoA, kQProdutos),
      Q_RelVencidos(conexaoA), Q_Produtos_inventario(conexaoA), Q_executa(conexaoA),
      tb_marcas(conexaoA, QStringLiteral("select CODIGO, DESCRICAO from marcas order by CODIGO")),
      tb_UnidadesMedidas(conexaoA, QStringLiteral("select CODIGO, DESCRICAO from unidade_medida order by CODIGO")),
      tb_secao(conexaoA, QStringLiteral("select COD_SEC, NOME_SEC from secao order by COD_SEC")),
      tb_produtos(conexaoA, QStringLiteral("select * from produto where COD_PRO = :COD_PRO")),
      tb_fpagamentos(conexaoA, QStringLiteral("select CODIGO, DESCRICAO, t_cartao, t_venda, DESCONTAR_CLI "
                                              "from formas_pagamento order by CODIGO")),
      tb_classifica_cliente(conexaoA, QStringLiteral("select COD_CLA, NOME_CLA from classif_cliente order by COD_CLA")),
      tb_vendedor(conexaoA, QStringLiteral("select * from vendedor order by COD_VEND")),
      zqrUsuarios(conexaoA, QStringLiteral("select *, (CASE WHEN OPERADOR_CAIXA = 'N' THEN 'ADMINISTRADOR' ELSE "
                                           "'OPERADOR DE CAIXA' END) as Tipo from usuario")),
      QProd(conexaoA, kQProd), QConsCliente(conexaoA, kQConsCliente),
      Q_Consulta_Vendedor(conexaoA, QStringLiteral("select *  from VENDEDOR")),
      Q_Consulta_Fornecedor(conexaoA, QStringLiteral("SELECT * FROM FORNECEDOR")),
      ZtblImpressora(conexaoA, QStringLiteral("select id, TamanhoImpressao, NomeImpressora, status, codigo "
                                              "from impressora order by id")) {
    setObjectName(QStringLiteral("DmDados"));
    DmDados = this;
    // Every product or client, in no order of their own: read a page at a time.
    QProd.setPaged({kQProd, kQProd, false, {Db::SortKey::of(QStringLiteral("P.COD_PRO"))}});
    QConsCliente.setPaged({kQConsCliente, kQConsCliente, false, {Db::SortKey::of(QStringLiteral("C.COD_CLI"))}});
    // The stock reports' products: a catalogue's worth of rows, read as they arrive.
    Q_Produtos_inventario.setStreamed();
}

TDmDados::~TDmDados() {
    if (DmDados == this)
        DmDados = nullptr;
}

std::optional<int> TDmDados::TamanhoImpressao() {
    ZtblImpressora.open();
    std::optional<int> tamanho;
    if (!ZtblImpressora.isEmpty() && !ZtblImpressora.field(u"TamanhoImpressao").isNull())
        tamanho = static_cast<int>(ZtblImpressora.field(u"TamanhoImpressao").toInt());
    ZtblImpressora.close();
    return tamanho;
}

void TDmDados::DataModuleCreate() {
    ScriptsInstalacao::instalaFaltantes();
    QString erro;
    if (!VerificaServico(&erro)) {
        showError(erro);
        return; // the first statement of a window connects
    }
    try {
        conexaoA.open();
    } catch (const Db::Error& e) {
        showError(e.text());
    }
}

int ServiceGetStatus(const QString& machine, const QString& service) {
    const QString m = machine.trimmed();
    const bool estaMaquina = m.isEmpty() || m == QLatin1String(".") ||
                             m.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
    if (!estaMaquina || service.compare(ServicoBanco::Nome, Qt::CaseInsensitive) != 0)
        return ServicoBanco::Desconhecido;
    try {
        return ServicoBanco::daInstalacao().estado();
    } catch (...) {
        return ServicoBanco::Desconhecido;
    }
}

bool ServiceRunning(const QString& machine, const QString& service) {
    return ServiceGetStatus(machine, service) == ServicoBanco::EmExecucao;
}

bool VerificaServico(QString* erro) {
    ServicoBanco servico = ServicoBanco::daInstalacao();
    if (!ServiceRunning(QString(), ServicoBanco::Nome)) {
        servico.instalaEInicia(); // silent; the server comes up in the background
        return true;
    }
    const IniFile ini(Paths::configIni());
    const QString secao = QStringLiteral("configuracao");
    if (ini.readInteger(secao, QStringLiteral("DetServico"), 0) == 1)
        return true;
    servico.configuraRecuperacao(); // silent, like the original's command
    return ini.writeInteger(secao, QStringLiteral("DetServico"), 1, erro);
}

} // namespace Kordane
