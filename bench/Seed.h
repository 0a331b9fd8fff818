#pragma once

#include "DbConnection.h"

// Fills a rovirozur database with realistic data for the benchmarks: products in
// sections, groups and subgroups, with names that begin with many words, unique and
// some shared barcodes, controlled and uncontrolled stock, some inactive, some below
// their minimum and some near their expiry date; clients with varied names, sellers,
// and a year of finished sales as a shop that has grown records them (none for an
// empty catalogue): about 300 sales a day, 1 to 30 lines each, most of them to the
// walk-in client 1, the rest to a few regular clients far more than to the others,
// some on credit and some by card. Rows are made by the server itself from its number
// sequences, so a million products take seconds, not hours.
namespace BenchSeed {

struct Sizes {
    int products = 10000;
    int clients = 2000;
    int salesDays = 300;
    int salesPerDay = 300;
    int maxLinesPerSale = 30;
};

void seed(Db::Connection& db, const Sizes& sizes);

// A word that 20 products of a million have in their names (one in 50 000).
inline const char* kRareWord = "GOURMET";
// A word that one product in a hundred has in its name.
inline const char* kCommonWord = "INTEGRAL";
// The number of sellers; seller 1 makes most sales.
inline constexpr int kSellers = 6;

// The benchmark's server (ORVIA_BENCH_PORT, root's password from the settings file
// ORVIA_BENCH_SETTINGS), on that database, with room for long statements.
Db::ConnectionSettings settings(const QString& database);

// The barcode of product number n (1-based), as the seed writes it: 13 digits.
QString barcodeOf(int n);

} // namespace BenchSeed
