#pragma once

#include "core/Decimal.h"

#include <QString>
#include <functional>
#include <optional>

namespace db {
class Dataset;
}

namespace data {

// Reprices products by one formula: the sale or the purchase price of every
// row of a product list becomes a function of its old price and one value.
//
// The new price is computed exactly, as a decimal, and rounded once, half
// away from zero, to the places of the price column: the result is what
// the formula gives on paper, with no binary rounding noise, and the
// column decides how many places are kept.
//
// A run is all-or-nothing: every row is written in the list's transaction
// under one guard, and an error, an overflow or a cancel rolls back every
// row the run has changed. Only a complete run is committed.
//
//     data::PriceChange change(data::PriceChange::Price::Sale,
//                              data::PriceChange::Method::PercentUp,
//                              *core::Decimal::parse("12.5"));
//     change.run(productRows, [](qint64 done, qint64 all) { return true; });
//     productRows.refresh();
class PriceChange
{
public:
    // Which price the run changes; the values are the choice box's.
    enum class Price
    {
        Sale = 1,
        Purchase = 2
    };
    // The seven formulas; the values are the choice box's.
    enum class Method
    {
        PercentUp = 1, // P + (P / 100) × V
        PercentDown,   // P − (P / 100) × V
        Add,           // P + V
        Multiply,      // P × V
        Subtract,      // P − V
        Divide,        // P / V
        Fixed          // V
    };
    static constexpr int MethodCount = 7;

    // What a run came to.
    enum class Outcome
    {
        Changed,   // every row written and committed
        Cancelled, // stopped by the caller; nothing changed
        Nothing    // value 0 or no rows; nothing done
    };
    struct Result
    {
        Outcome outcome = Outcome::Nothing;
        qint64 rows = 0; // rows changed and committed
    };

    // Told after each step with the rows done and all rows; returning false
    // cancels the run.
    using Progress = std::function<bool(qint64 done, qint64 all)>;

    PriceChange(Price price, Method method, const core::Decimal& value);

    // The column of a price choice: "SATIS_FIYAT" or "ALIS_FIYAT".
    static QString column(Price price);
    // "Satış" or "Alış", as the question before a run names the price.
    static QString priceWord(Price price);
    // The method's caption ("Yüzde Artır (+)") and the formula text shown
    // when it is chosen.
    static QString caption(Method method);
    static QString formulaText(Method method);

    // The new price of an old one, with `scale` places. An empty old price
    // counts as 0. Throws core::DecimalOverflow when the result does not
    // fit, std::domain_error for a division by 0.
    static core::Decimal newPrice(Method method, const std::optional<core::Decimal>& old,
                                  const core::Decimal& value, int scale);

    // Whether the value changes anything at all: 0 does nothing.
    bool isEffective() const { return !m_value.isZero(); }

    // Reprices every row of an open product list (a select over STOK with
    // its ID and the price column), reading the rows it has not fetched yet.
    // Each row is updated by its key in the list's transaction; the list's
    // own rows are not touched, so the caller re-reads it afterwards. Errors
    // of the database (db::Error) and of the arithmetic are thrown after
    // the rollback.
    Result run(db::Dataset& products, const Progress& progress = {}) const;

    // How many rows pass between two progress reports.
    static constexpr int ProgressStep = 500;

private:
    Price m_price;
    Method m_method;
    core::Decimal m_value;
};

} // namespace data
