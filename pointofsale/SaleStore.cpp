/*
 * Carries a sale through its life in the table vendas, with COD_FPGTO as its state: 0 is an open
 * sale, another code a finished one. PegaCodVenda inserts the open row and so holds the number;
 * cancelSale then deletes that row or FinnalizaVenda turns it into a stored sale, and both test
 * for the 0 inside their own statement. Finishing goes through finishSteps, which runs the sale
 * row, stock, line and credit steps in a fixed order within one transaction. Nothing is remembered
 * here between calls: the database alone holds the state.
 */
#include "SaleStore.h"

#include "InTransaction.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>

namespace Pellion {

namespace SaleStore {

namespace {

// How long a station keeps trying when other stations keep taking the numbers.
constexpr qint64 kClaimPatienceMs = 5000;

} // namespace

QString productsByBarcodeSql() {
    return QStringLiteral("select COD_PRO, CODIGO_BARRA_PRO, TP_PRODUTO, NOME_PRO, COD_UNI_SAI, PRECO_VAREJO, "
                          "PRECO_PROMOCAO, QUANT_ESTOQ, ATIVO_PRO, CONTROLA_ESTOQUE_PRO from produto "
                          "where CODIGO_BARRA_PRO = :cod and ATIVO_PRO = 'S'");
}

// An inactive product looks the same as an unknown barcode: no row. Nothing limits the result to
// one row, so a barcode shared by two active products gives both.
Db::ResultSet productsByBarcode(Db::Connection& connection, const QString& barcode) {
    return connection.select(productsByBarcodeSql(), {{QStringLiteral("cod"), barcode}});
}

// Reads the highest number, inserts the next one and lets the table's key decide who wins. The
// loop ends only by returning a number or by throwing. The patience is looked at only after a
// failed insert, so a single slow attempt may outlast it.
qint64 PegaCodVenda(Db::Connection& connection, QDate today, QTime now) {
    QElapsedTimer patience;
    patience.start();
    for (int attempt = 1;; ++attempt) {
        const Db::ResultSet last = connection.select(
            QStringLiteral("select cod_vendas,(cod_vendas + 1) as novoIdVenda from vendas order by COD_VENDAS desc limit 1"));
        // With 41 as the highest number the claim is 42; an empty table counts as 0 and gives 1.
        const qint64 highest = last.empty() ? 0 : last.rows[0][u"cod_vendas"].toInt();
        const qint64 number = highest == 0 ? 1 : highest + 1;
        try {
            // This insert is the claim itself. COD_FPGTO must be 0 here, since cancelSale,
            // saleState and the finish all recognise an open sale by it.
            connection.execute(QStringLiteral("INSERT INTO VENDAS(COD_VENDAS,COD_VENDEDOR,COD_CLIENTE,COD_FPGTO,TOTAL,DATA,"
                                              "HORA) VALUES(:cod,:cod_vendedor,:cod_cli,:cod_fp,:tot,:dt,:hr)"),
                               {{QStringLiteral("cod"), number},
                                {QStringLiteral("cod_vendedor"), 1},
                                {QStringLiteral("cod_cli"), 0},
                                {QStringLiteral("cod_fp"), 0},
                                {QStringLiteral("tot"), Money()},
                                {QStringLiteral("dt"), today},
                                {QStringLiteral("hr"), now}});
            return number;
        } catch (const Db::Error& e) {
            // Stations inserting the same number at once may also deadlock on it: the
            // insert is all the claim wrote, so it is made again too.
            if ((e.code() != Db::ErrorCode::DuplicateKey && !e.deadlock()) || patience.elapsed() > kClaimPatienceMs)
                throw;
            // Another station took the number: claim the next one at once, and after
            // a second collision wait a moment first, so that stations that keep
            // colliding fall out of step.
            if (attempt > 1)
                QThread::usleep(QRandomGenerator::global()->bounded(100u, 1000u * static_cast<unsigned>(qMin(attempt, 10))));
        }
    }
}

// The tests and the delete are one statement, so a finish cannot slip in between. After a cancel,
// a finish of that number finds no row and throws. If 42 was the highest number, the next claim
// hands out 42 again.
bool cancelSale(Db::Connection& connection, qint64 saleNumber) {
    return connection
               .execute(QStringLiteral("delete from vendas where COD_VENDAS = :cod and COD_FPGTO = 0 and not exists "
                                       "(select 1 from itens_venda where COD_VENDA = :cod)"),
                        {{QStringLiteral("cod"), saleNumber}})
               .affectedRows == 1;
}

SaleState saleState(Db::Connection& connection, qint64 saleNumber) {
    const Db::ResultSet row = connection.select(QStringLiteral("select COD_FPGTO from vendas where COD_VENDAS = :cod"),
                                                {{QStringLiteral("cod"), saleNumber}});
    if (row.empty())
        return SaleState::Missing;
    return row.rows[0][u"COD_FPGTO"].toInt() == 0 ? SaleState::Open : SaleState::Finished;
}

// Being a type of its own, it can be told apart from other database errors, but only by a handler
// placed before the one for Db::Error, its base.
CreditExceeded::CreditExceeded()
    : Db::Error(QStringLiteral("O valor do limte de crédito do cliente é menor que o valor da venda!")) {}

// Only a null falls back to the limit. With LIMITE_CLI 500, a null LIMITE_DISPONIVEL gives 500,
// while a stored 0 means the credit is used up and stays 0.
Money availableCredit(const Db::Row& cliente) {
    const Db::Value available = cliente[u"LIMITE_DISPONIVEL"];
    return available.isNull() ? cliente[u"LIMITE_CLI"].toMoney() : available.toMoney();
}

// Quantity 2, retail 10.00, promotion 8.00 and cost 5.00 give 2 * (8.00 - 5.00) = 6.00; with
// promotion 0 the retail price counts and the result is 10.00. The sale's discount plays no part
// in it.
Money lineProfit(Money quantity, Money retailPrice, Money promotionPrice, Money costPrice) {
    const Money unit = (promotionPrice.isZero() ? retailPrice : promotionPrice) - costPrice;
    return quantity * unit;
}

// An unknown product is passed over here without an error; finishSteps refuses it later, when it
// reads the product for the sale line. The subtraction is done by the server on the stored value,
// so a sale made meanwhile by another station is not overwritten.
void BaixaEstoque(Db::Connection& connection, const QString& productCode, Money quantity) {
    const Db::ResultSet stock = connection.select(
        QStringLiteral("select COD_PRO, CODIGO_BARRA_PRO, TP_PRODUTO, NOME_PRO, COD_UNI_SAI, PRECO_VAREJO, "
                       "PRECO_PROMOCAO, QUANT_ESTOQ, ATIVO_PRO, CONTROLA_ESTOQUE_PRO from produto where COD_PRO = :cod"),
        {{QStringLiteral("cod"), productCode}});
    if (!stock.empty() && stock.rows[0][u"CONTROLA_ESTOQUE_PRO"].toString() == QLatin1String("S"))
        connection.execute(QStringLiteral("UPDATE produto SET QUANT_ESTOQ = QUANT_ESTOQ - :ESTOQUE WHERE (COD_PRO = :COD)"),
                           {{QStringLiteral("ESTOQUE"), quantity}, {QStringLiteral("COD"), productCode}});
}

// The line total comes from the cart as given and is not worked out again from the product's
// prices. The product row must hold the four columns read below.
void BaixaItemVenda(Db::Connection& connection, qint64 saleNumber, const QString& productCode, int company, int order,
                    Money quantity, Money lineTotal, Money profit, const Db::Row& product) {
    connection.execute(QStringLiteral("INSERT INTO ITENS_VENDA(COD_VENDA,COD_PRO,COD_EMP,ORDEM,QUANT_ITEM,VALOR_ITEM, "
                                      "LUCRO, NOME_PRO, CODIGO_BARRA_PRO, PRECO_VAREJO, PRECO_PROMOCAO) "
                                      "VALUES(:A, :B, :C, :D, :E, :F, :G, :H, :I, :J, :K)"),
                       {{QStringLiteral("A"), saleNumber},
                        {QStringLiteral("B"), productCode},
                        {QStringLiteral("C"), company},
                        {QStringLiteral("D"), order},
                        {QStringLiteral("E"), quantity},
                        {QStringLiteral("F"), lineTotal},
                        {QStringLiteral("G"), profit},
                        {QStringLiteral("H"), product[u"NOME_PRO"]},
                        {QStringLiteral("I"), product[u"CODIGO_BARRA_PRO"]},
                        {QStringLiteral("J"), product[u"PRECO_VAREJO"]},
                        {QStringLiteral("K"), product[u"PRECO_PROMOCAO"]}});
}

namespace {

// The statements of a finish, inside its transaction.
void finishSteps(Db::Connection& connection, const SaleClosing& sale, const SaleCart& cart) {
    // The guard on COD_FPGTO: only the placeholder (method 0) is finished, never a
    // sale that is already stored.
    const Db::ExecResult updated = connection.execute(
        QStringLiteral("UPDATE VENDAS SET COD_VENDEDOR = :COD_VENDEDOR, TAXACARTAO = :CARTAO, COD_CLIENTE = :COD_CLI, "
                       "DESCONTO = :DESCO, COD_FPGTO = :COD_FP, TOTAL = :TOT, DATA = :DT, HORA = :HR, OBS = :OBS, "
                       "DIAS_RECEBER = :DIAS, TROCO = :TROCO WHERE VENDAS.COD_VENDAS = :cod AND VENDAS.COD_FPGTO = 0"),
        {{QStringLiteral("COD_VENDEDOR"), sale.seller == 0 ? 1 : sale.seller},
         {QStringLiteral("CARTAO"), sale.cardFee},
         {QStringLiteral("COD_CLI"), sale.customer},
         {QStringLiteral("DESCO"), sale.discount},
         {QStringLiteral("COD_FP"), sale.paymentCode},
         {QStringLiteral("TOT"), sale.total},
         {QStringLiteral("DT"), sale.date},
         {QStringLiteral("HR"), sale.time},
         {QStringLiteral("OBS"), QString()},
         {QStringLiteral("DIAS"), sale.daysToReceive ? Db::Value(*sale.daysToReceive) : Db::Value::null()},
         {QStringLiteral("TROCO"), sale.change},
         {QStringLiteral("cod"), sale.saleNumber}});
    // No row changed means that the number is gone or already finished. Throwing here, ahead of
    // the stock and the lines, is what keeps a second finish from lowering the stock twice. The
    // payment code must not be 0, or the row would still count as open.
    if (updated.affectedRows != 1)
        throw Db::Error(QStringLiteral("A venda %1 não está mais aberta neste caixa.").arg(sale.saleNumber));

    // The stock first, product by product in the order of their codes.
    std::vector<const SaleCartLine*> byCode;
    // Pointers, not copies: the cart has to keep its lines in place until the stock loop is done.
    // A product on two lines appears twice, and each entry lowers the stock by its own quantity.
    for (const SaleCartLine& line : cart.lines())
        byCode.push_back(&line);
    // One station selling 9 then 4 and another selling 4 then 9 both start with product 4, so the
    // second waits for the first instead of each holding what the other needs.
    std::sort(byCode.begin(), byCode.end(), [](const SaleCartLine* a, const SaleCartLine* b) { return a->cod < b->cod; });
    for (const SaleCartLine* line : byCode)
        BaixaEstoque(connection, QString::number(line->cod), line->qtd);

    for (const SaleCartLine& line : cart.lines()) {
        const Db::ResultSet product = connection.select(QStringLiteral("select * from produto where cod_pro = :COD"),
                                                        {{QStringLiteral("COD"), line.cod}});
        // The sale row and the stock are already changed at this point; the throw makes the
        // transaction undo them.
        if (product.empty())
            throw Db::Error(QStringLiteral("Produto %1 não encontrado.").arg(line.cod));
        const Db::Row& p = product.rows[0];
        const Money profit = lineProfit(line.qtd, p[u"PRECO_VAREJO"].toMoney(), p[u"PRECO_PROMOCAO"].toMoney(),
                                        p[u"PRECO_PRAZO"].toMoney());

        BaixaItemVenda(connection, sale.saleNumber, QString::number(line.cod), 1, 0, line.qtd, line.Total_Item, profit, p);
    }

    // Relative to what is stored, so that the sales of other stations stay counted,
    // and only while what is left still covers this sale: the test and the change
    // are one statement, so two stations can never both pass it.
    if (sale.lowerCredit) {
        // With no available credit stored and a limit of 300, a sale of 120 leaves 180. A
        // following sale of 200 fails the test 180 >= 200, changes no row and ends in
        // CreditExceeded.
        const Db::ExecResult lowered = connection.execute(
            QStringLiteral("update cliente set LIMITE_DISPONIVEL = coalesce(LIMITE_DISPONIVEL, LIMITE_CLI, 0) - :lmt "
                           "where COD_CLI = :cod and coalesce(LIMITE_DISPONIVEL, LIMITE_CLI, 0) >= :lmt"),
            {{QStringLiteral("lmt"), sale.total}, {QStringLiteral("cod"), sale.customer}});
        if (lowered.affectedRows != 1)
            throw CreditExceeded();
    }
}

} // namespace

// One transaction; a deadlock with another station (or a back-office movement) is
// run once more, as nothing of it is stored.
void FinnalizaVenda(Db::Connection& connection, const SaleClosing& sale, const SaleCart& cart) {
    // The steps may run twice, so finishSteps must change nothing outside the database; the sale
    // and the cart are const for it.
    Db::inTransaction(connection, [&] { finishSteps(connection, sale, cart); });
}

} // namespace SaleStore

} // namespace Pellion
