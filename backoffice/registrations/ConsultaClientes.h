#pragma once

#include "UFrmConsulta.h"

namespace Kordane {

// What the two client searches share: the statement with the client's class, the
// six modes, the status options and the grid.
namespace ConsultaClientes {

// `nomeComecaCom`: "NOME" compares the beginning of the name (the second dialog)
// instead of any part of it.
DescricaoConsulta descricao(bool nomeComecaCom);

} // namespace ConsultaClientes

} // namespace Kordane
