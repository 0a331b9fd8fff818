/*
 * Puts a sale's delete behind the store's own warnings: avisosDeExclusao is read first, each
 * warning that applies becomes one question, and excluiVenda runs only when none was refused.
 */
#include "ExclusaoDeVenda.h"

#include "DbError.h"
#include "MessageBoxes.h"
#include "VendasStore.h"

namespace Kordane {

namespace {

const QString kExcluirVenda = QStringLiteral("Excluir venda");

void naoEncontrada(qint64 venda) {
    showWarning(QStringLiteral("A venda N° %1 não foi encontrada!").arg(venda), kExcluirVenda);
}

} // namespace

bool ExcluiVendaConfirmada(VendasStore& store, qint64 venda) {
    try {
        const std::optional<VendasStore::Avisos> avisos = store.avisosDeExclusao(venda);
        if (!avisos) {
            naoEncontrada(venda);
            return false;
        }
        // Both warnings can apply to one sale, which then takes two questions; a No to either
        // returns before excluiVenda.
        if (avisos->pagaNoCrediario
            && !askYesNo(QStringLiteral("Esta venda já foi paga no crediário. Excluir mesmo assim?"), kExcluirVenda))
            return false;
        if (avisos->caixaFechado
            && !askYesNo(QStringLiteral("O caixa do dia desta venda já foi fechado. Excluir mesmo assim?"), kExcluirVenda))
            return false;
        // The sale can vanish while a question is open, so a missing sale is handled here again.
        if (store.excluiVenda(venda) == VendasStore::Exclusao::NaoEncontrada) {
            naoEncontrada(venda);
            return false;
        }
        return true;
    } catch (const Db::Error& e) {
        showDatabaseError(QStringLiteral("Erro ao excluir a venda!"), e);
        return false;
    }
}

} // namespace Kordane
