#pragma once

#include "DbConnection.h"

// Fills a rovirozur database with realistic data for the benchmarks: products with
// unique and some shared barcodes, controlled and uncontrolled stock, clients, and a
// year of finished sales with their lines. Rows are made by the server itself from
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

// The barcode of product number n (1-based), as the seed writes it: 13 digits.
QString barcodeOf(int n);

} // namespace BenchSeed
