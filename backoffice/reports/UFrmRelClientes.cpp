/*
 * Describes the client list for the generic list window, which does the rest. The description is
 * built once, at the first call of Descricao(), and the constructor hands it to TFrmRelLista.
 */
#include "UFrmRelClientes.h"

namespace Kordane {

const DescricaoLista& TFrmRelClientes::Descricao() {
    static const DescricaoLista descricao = [] {
        DescricaoLista d;
        d.nome = QStringLiteral("FrmRelClientes");
        d.titulo = QStringLiteral("Relatório de Clientes");
        // The printed columns only: not the photo of every client.
        d.sqlBase = QStringLiteral("SELECT C.COD_CLI, C.NOME_CLI, C.CPF_CLI, C.RG_CLI, C.ENDRES_CLI, C.BAIRES_CLI, "
                                  "C.CIDRES_CLI, C.TELRES_CLI, C.CELULAR_CLI, C.EMAIL_CLI FROM CLIENTE C");
        d.filtro = DescricaoLista::Filtro::PorNome;
        // Goes into the statement as text, so its alias C must be the one sqlBase gives to
        // CLIENTE.
        d.colunaNome = QStringLiteral("C.NOME_CLI");
        // The leading space is needed, as MontaLista appends the order directly to the statement.
        d.ordemCodigo = QStringLiteral(" ORDER BY C.COD_CLI");
        d.ordemNome = QStringLiteral(" ORDER BY C.NOME_CLI");
        d.modelo = QStringLiteral("RelClientes.fr3");
        d.dadosLista = QStringLiteral("Clientes");
        d.dadosEmpresa = QStringLiteral("empresa");
        d.exportacoes = ReportExport::Pdf;
        return d;
    }();
    return descricao;
}

TFrmRelClientes::TFrmRelClientes(TDmDados& dm, QWidget* parent) : TFrmRelLista(Descricao(), dm, parent) {}

} // namespace Kordane
