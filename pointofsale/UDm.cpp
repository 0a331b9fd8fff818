/*
 * Builds the shared queries around one connection, opens that connection, and at program start
 * repeats the whole construction until it succeeds or the cashier gives up.
 */
#include "UDm.h"

#include "MessageBoxes.h"

namespace Pellion {

// ConexaoA must stay the first member declared: the queries are built on it and have to be
// destroyed before it. They only receive their text here, none is opened.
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
    ConexaoA.open();
}

std::unique_ptr<TDmDados> TDmDados::criaNoInicio(const std::function<Db::ConnectionSettings()>& settings) {
    for (;;) {
        try {
            // A failed open throws out of the constructor, so no half-made module remains and the
            // next try starts afresh. Reading the settings inside the try lets changed settings
            // take effect.
            return std::make_unique<TDmDados>(settings());
        } catch (const Db::Error& e) {
            // A stray Enter tries again: it must not end the program, and a try
            // costs nothing but another question while the server is down.
            if (!askYesNo(withDatabaseError(QStringLiteral("Erro ao conectar ao banco de dados!"), e) +
                              QStringLiteral("\n\nO servidor de banco de dados pode estar iniciando. Deseja "
                                             "tentar novamente?"),
                          QString(), true))
                return nullptr;
        }
    }
}

} // namespace Pellion
