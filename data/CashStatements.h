#pragma once

#include "core/Decimal.h"
#include "data/CashPeriod.h"

namespace db {
class Dataset;
class Transaction;
} // namespace db

namespace data {

// The selects behind the cash book's lists and its printed cash book, built
// from the period. Each closes the dataset, gives it its statement and
// parameters and leaves opening to the caller. Day texts in the statements
// come from dates, never from typed text.
class CashStatements
{
public:
    enum Kind
    {
        Income = 1, // GELIR_GIDER 1
        Expense = 2 // GELIR_GIDER 2
    };

    // The income or expense lines of the period, newest first.
    static void lines(db::Dataset& list, Kind kind, const CashPeriod& period);
    // Every line with its running balance: carried over from before the
    // period ("Devirli Göster"), narrowed to the period, or the whole book.
    static void movements(db::Dataset& list, const CashPeriod& period);
    // The two sides of the printed cash book: income and expense lines of
    // the period, chosen like the movements.
    static void cashBook(db::Dataset& income, db::Dataset& expense, const CashPeriod& period);

    // What the cash held before the period's first day (every line before
    // it, and lines without a date): the balance a carried-over period
    // opens with. Zero for a period that is not carried over or not
    // bounded, since then nothing comes before it.
    static core::Decimal broughtForward(db::Transaction& tr, const CashPeriod& period);
};

} // namespace data
