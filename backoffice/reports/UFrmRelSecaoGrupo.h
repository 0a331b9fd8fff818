#pragma once

#include "UFrmRelLista.h"

namespace Kordane {

// "Relatório de Seçao / Grupo / SubGrupo": every section with its groups and their
// subgroups, one line per subgroup, per group without subgroups and per section
// without groups, by code or by name.
class TFrmRelSecaoGrupo : public TFrmRelLista {
    Q_OBJECT
public:
    explicit TFrmRelSecaoGrupo(TDmDados& dm, QWidget* parent = nullptr);
    static const DescricaoLista& Descricao();
};

} // namespace Kordane
