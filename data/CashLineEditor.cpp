/*
 * Works on a single cash line in the shop's editing dataset. Every entry point first re-reads that
 * dataset narrowed to one key through openOn, then appends, copies or changes the line there.
 * startNew and addAnother post a new line at once with its kind and date, then put it back into
 * edit for the dialog. save stamps the line, commits the editing transaction while keeping its
 * datasets open, and reopens on the saved key. discard cancels and rolls back. removeListed works
 * on a separate list dataset and that list's own transaction.
 */
#include "data/CashLineEditor.h"

#include "data/ShopData.h"
#include "db/Dataset.h"
#include "db/TransactionGuard.h"

#include <vector>

namespace data {

namespace {

const QString IdField = QStringLiteral("ID");
const QString KindField = QStringLiteral("GELIR_GIDER");
const QString DateField = QStringLiteral("TARIH");

// One line by its key; a new line is added to it (or to no line at all).
const QString OneLine = QStringLiteral("select * from kasa_hareket where ID = :ID");

} // namespace

CashLineEditor::CashLineEditor(ShopData& shop) : m_shop(shop) {}

db::Dataset& CashLineEditor::lines() const
{
    return m_shop.cashLines;
}

// The dataset is closed, given the one-line statement and the key, and reopened, so the line is
// always read from the database anew.
void CashLineEditor::openOn(const QVariant& id)
{
    db::Dataset& ds = lines();
    ds.close();
    ds.setSelectSql(OneLine);
    ds.setParam(IdField, id);
    ds.open();
}

void CashLineEditor::startNew(int kind, const QDate& day)
{
    openOn(QVariant());
    db::Dataset& ds = lines();
    ds.append(); // the key is drawn from the generator here
    ds.field(KindField).setValue(kind);
    ds.field(DateField).setValue(day);
    // Posting at once records the kind and date; the edit that follows leaves the line open for
    // the dialog's fields.
    ds.post();
    ds.edit();
}

bool CashLineEditor::open(const QVariant& id)
{
    openOn(id);
    return !lines().isEmpty();
}

bool CashLineEditor::copy(const QVariant& id)
{
    if (!open(id))
        return false;
    db::Dataset& ds = lines();
    const int key = ds.fieldIndex(IdField);
    const int count = int(ds.columns().size());
    // The values are buffered before append, because append moves the dataset onto the new line.
    // Every column but the key is copied, so the copy keeps the key drawn for it on append.
    std::vector<QVariant> values(static_cast<size_t>(count));
    for (int c = 0; c < count; ++c)
        values[size_t(c)] = ds.value(c);
    ds.append();
    for (int c = 0; c < count; ++c) {
        if (c != key)
            ds.setValue(c, values[size_t(c)]);
    }
    return true;
}

void CashLineEditor::addAnother(int kind, const QDate& day)
{
    db::Dataset& ds = lines();
    // The line being edited is applied into the transaction before the next one is appended;
    // nothing is committed until save().
    ds.applyUpdates();
    ds.append();
    ds.field(KindField).setValue(kind);
    ds.field(DateField).setValue(day);
    ds.post();
    ds.edit();
}

void CashLineEditor::save(Stamp stamp, const QString& user, const QDateTime& when)
{
    db::Dataset& ds = lines();
    // With no active dataset or no current line there is nothing to stamp, but the commit below
    // still runs for lines already applied.
    if (ds.isActive() && ds.currentIndex() >= 0) {
        ds.edit();
        const bool entered = stamp == Stamp::Entered;
        ds.field(entered ? QStringLiteral("GIRIS_USER") : QStringLiteral("GUNCELEME_USER"))
            .setValue(user);
        ds.field(entered ? QStringLiteral("GIRIS_TARIH") : QStringLiteral("GUNCELLEME_TARIH"))
            .setValue(when);
        ds.post();
    }
    // The key is read after post, so a new line reopens under its generated key. Without a current
    // line the dataset reopens on a null key and stands empty.
    const QVariant key =
        ds.isActive() && ds.currentIndex() >= 0 ? ds.field(IdField).value().variant() : QVariant();
    m_shop.editTransaction.commitRetaining();
    openOn(key);
}

void CashLineEditor::discard()
{
    db::Dataset& ds = lines();
    ds.cancelUpdates();
    m_shop.editTransaction.rollbackRetaining();
    ds.close();
}

void CashLineEditor::removeListed(db::Dataset& list)
{
    // commit() is reached only when remove() returned; the Retaining mode keeps the list's
    // datasets open after it.
    db::TransactionGuard guard(list.transaction(), db::TransactionGuard::Mode::Retaining);
    list.remove();
    guard.commit();
}

} // namespace data
