#pragma once

#include "DbConnection.h"

// Fills a rovirozur database with realistic data for the benchmarks: products in
// sections, groups and subgroups, with names that begin with many words, unique and
// some shared barcodes, controlled and uncontrolled stock, some inactive, some below
// their minimum and some near their expiry date; clients, and a year of finished
// sales with their lines (none for an empty catalogue). Rows are made by the server itself from
// its number sequences, so a million products take seconds, not hours.
namespace BenchSeed {

struct Sizes {
    int products = 10000;
    int clients = 2000;
    int salesDays = 365;
    int salesPerDay = 120;
    int linesPerSale = 4;
};

void seed(Db::Connection& db, const Sizes& sizes);

// A word that 20 products of a million have in their names (one in 50 000).
inline const char* kRareWord = "GOURMET";

// The barcode of product number n (1-based), as the seed writes it: 13 digits.
QString barcodeOf(int n);

} // namespace BenchSeed
