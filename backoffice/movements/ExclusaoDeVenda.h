#pragma once

#include <QtGlobal>

namespace Kordane {

class VendasStore;

// The delete of a sale once its window's own question was answered Yes, as the sales
// history and the sales report do it: a sale whose credit was settled, or of a day
// whose till was closed, asks once more ("Não" preselected); then the sale goes with
// its lines and its stock comes back. A sale already gone shows "A venda N° n não foi
// encontrada!", a database error "Erro ao excluir a venda!" with the error. True when
// the sale was deleted.
bool ExcluiVendaConfirmada(VendasStore& store, qint64 venda);

} // namespace Kordane
