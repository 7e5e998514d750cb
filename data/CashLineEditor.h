#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db {
class Dataset;
}

namespace data {

class ShopData;

// What the cash book and its entry dialog do with cash lines
// (KASA_HAREKET): the editing dataset (ShopData::cashLines, in the editing
// transaction) is prepared on one line, changed there, and then committed
// with the user's stamp or rolled back as a whole.
//
// The editing dataset is read again for every line it is prepared on, so it
// never stands on a line that is not the one chosen: a line deleted at
// another till since the list was read is simply not found.
class CashLineEditor
{
public:
    // Which stamp "Kaydet" puts on the current line.
    enum class Stamp
    {
        Entered, // GIRIS_USER, GIRIS_TARIH: a new or copied line
        Changed  // GUNCELEME_USER, GUNCELLEME_TARIH: an existing line
    };

    explicit CashLineEditor(ShopData& shop);

    db::Dataset& lines() const;

    // A new line of the kind (GELIR_GIDER 1 income, 2 expense) dated `day`,
    // saved into the editing transaction uncommitted, and in edit again.
    void startNew(int kind, const QDate& day);
    // The line with this key, re-read; false when it no longer exists.
    bool open(const QVariant& id);
    // A new, unsaved line with every column of the line with this key but
    // its own key; false when that line no longer exists.
    bool copy(const QVariant& id);
    // The entry dialog's own "Kayıt Ekle": the line being edited is saved
    // into the transaction and another new one started as startNew() does.
    void addAnother(int kind, const QDate& day);

    // Stamps the current line with the user and the moment, saves it and
    // commits the editing transaction (keeping its datasets open), then
    // re-reads the line. Lines added before it in the same transaction are
    // committed as they are. A refusal of the database throws db::Error and
    // leaves the work uncommitted.
    void save(Stamp stamp, const QString& user, const QDateTime& when);
    // Undoes everything since the transaction's last commit, the line the
    // cash book started included.
    void discard();

    // Deletes the current line of a cash list and commits the list's
    // transaction, keeping its datasets open.
    static void removeListed(db::Dataset& list);

private:
    void openOn(const QVariant& id);

    ShopData& m_shop;
};

} // namespace data
