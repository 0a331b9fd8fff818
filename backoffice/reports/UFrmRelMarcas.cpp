/*
 * Describes the brand list as data and passes it to the shared list window, which builds the
 * statement and runs the report.
 */
#include "UFrmRelMarcas.h"

namespace Kordane {

const DescricaoLista& TFrmRelMarcas::Descricao() {
    // Built once, on the first call, and kept until the program ends; the window base stores only
    // a reference to it.
    static const DescricaoLista descricao = [] {
        DescricaoLista d;
        d.nome = QStringLiteral("FrmRelMarcas");
        d.titulo = QStringLiteral("Relatório de Marcas");
        d.sqlBase = QStringLiteral("SELECT * FROM MARCAS");
        d.ordemCodigo = QStringLiteral(" ORDER BY CODIGO");
        d.ordemNome = QStringLiteral(" ORDER BY DESCRICAO");
        d.modelo = QStringLiteral("RelMarcas.fr3");
        d.dadosLista = QStringLiteral("Marcas");
        d.dadosEmpresa = QStringLiteral("Empresa");
        d.pastaVisualizar = PastaDoModelo::Instalacao;
        d.pastaImprimir = PastaDoModelo::Programa;
        return d;
    }();
    return descricao;
}

TFrmRelMarcas::TFrmRelMarcas(TDmDados& dm, QWidget* parent) : TFrmRelLista(Descricao(), dm, parent) {}

} // namespace Kordane
