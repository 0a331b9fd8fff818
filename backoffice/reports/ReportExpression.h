#pragma once

#include "DbValue.h"

#include <QDateTime>
#include <QString>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Kordane {

class ReportDatasets;

// A field a template names: `[vendas."total"]` is dataset "vendas", field "total".
struct ReportFieldRef {
    QString dataset;
    QString field;
};

// What an expression is evaluated against: the datasets of the run, the band's own
// dataset and row (fields of other datasets read their current row), the rows an
// aggregate of a group footer covers, the page and the run's date and time.
struct ReportScope {
    const ReportDatasets* data = nullptr;
    int dataset = -1; // the band's dataset, -1 for none
    int row = -1;
    int rangeBegin = 0; // aggregates over the band's dataset cover [rangeBegin, rangeEnd)
    int rangeEnd = -1;  // -1: every row
    int page = 0;       // 1-based
    int pages = 0;
    int line = 0; // 1-based number of the row within its data band
    QDateTime now;
};

class ReportSyntaxError : public std::runtime_error {
public:
    explicit ReportSyntaxError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// One expression of a template, as written inside `[...]` or in a `visible-if`.
//
// Literals 12, 1.5, 'text' ('' inside); fields ds.FIELD or ds."FIELD" (the dataset
// name as bound, with its letter case; fields without regard to case); + - * /
// (+ joins texts when either side is a text), = <> < > <= >=, and or not,
// parentheses. Names: Date, Time, Now, Page, Pages, Line. Functions: Sum(expr),
// Count(ds), Iif(cond, a, b), FormatFloat(pattern, n), FormatDateTime(pattern, d),
// Trim(s), UpperCase(s). NULL is an empty text, and 0 next to a number; a division by
// zero gives NULL. There are no variables, no scripts and no file access.
class ReportExpression {
public:
    struct Node;

    // Throws ReportSyntaxError with a Portuguese text.
    static std::shared_ptr<ReportExpression> parse(const QString& text);
    ~ReportExpression();

    Db::Value evaluate(const ReportScope& scope) const;
    bool isTrue(const ReportScope& scope) const;

    const QString& text() const { return text_; }
    void collectFields(std::vector<ReportFieldRef>& out) const;
    void collectDatasets(std::vector<QString>& out) const; // fields and Count(ds)
    bool usesPages() const;
    bool usesAggregates() const;

private:
    ReportExpression() = default;
    QString text_;
    std::unique_ptr<Node> root_;
};

// Whether a value counts as true: a number other than 0, a text other than empty.
bool reportTruth(const Db::Value& value);

} // namespace Kordane
