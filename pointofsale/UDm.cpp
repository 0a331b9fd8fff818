/*
 * Binds the shared queries to one connection and then opens it; no query is run here.
 */
#include "UDm.h"

namespace Pellion {

TDmDados::TDmDados(const Db::ConnectionSettings& settings)
    : ConexaoA(settings),
      QLogin(ConexaoA, QStringLiteral("select COD_USU, NOME_USU, SENHA_USU, COD_EMPR, OPERADOR_CAIXA, COD_VEND "
                                      "from usuario where NOME_USU = :NOME order by COD_USU")),
      Q_executa(ConexaoA),
      tb_empresa(ConexaoA, QStringLiteral("select COD_EMP, RAZAO_EMP, END_EMP, BAI_EMP, CID_EMP, CEP_EMP, EST_EMP, "
                                          "INSC_EMP, TEL_EMP, FAX_EMP, NUMERO_EMP, RESP_EMP, CAMINHO_FOTO_EMP, "
                                          "FANTASIA_EMP, CNPJ_EMP, CAMINHO_VALIDADOR_SINTEGRA, "
                                          "INSCRICAO_MUNICIPAL, MENSAGEM from empresa order by COD_EMP")),
      ZtblRede(ConexaoA, QStringLiteral("select id, IP from rede order by id limit 1")) {
    // ConexaoA is declared before the queries, so it exists when they are bound to it and outlives
    // them. Opening comes last, and a failure here means no TDmDados is made.
    ConexaoA.open();
}

} // namespace Pellion
