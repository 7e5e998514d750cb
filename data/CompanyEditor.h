#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace db {
class Dataset;
}

namespace data {

class CompanyData;

// Adding and changing companies, apart from their window. The work happens
// in the company database's one transaction over its company dataset
// (CompanyData::companyRows): a new company is posted at once and stays
// uncommitted until save() commits or discard() rolls back.
//
// Saving a new company also gives it a data database: a copy of the
// template Bos_Data/DATA.FDB of the database folder, under a name made of
// the moment (year_hour_minute_second) that no file and no company has
// yet. The copy is written under a temporary name and renamed when it is
// complete, it never replaces a file, and the company row records the name
// only once the file is there; a copy that fails records nothing and says
// why.
class CompanyEditor
{
public:
    enum class Mode
    {
        Browse,
        Adding,
        Changing
    };
    enum class Refusal
    {
        None,
        CodeEmpty, // "Firma kodu boş bırakılamaz. Lütfen firma kodu giriniz."
        NoRow
    };
    static QString message(Refusal refusal);

    // What the editor shows and writes of one company; the hidden columns
    // are left as they are.
    struct Details
    {
        QString code;  // FIRMA_KODU
        QString title; // UNVANI
        QString address1;
        QString address2;
        QString phone; // TELEFON_1
        QString fax;
        QString mobile; // GSM
        QString taxOffice;
        QString taxNumber;
        QString web;
        QString email;
        QString notes;
        QByteArray logo; // FIRMA_LOGO, an image file's bytes; empty for none
    };

    // `folder` is the database folder of Db_Ayar.ini.
    CompanyEditor(CompanyData& company, QString folder);

    db::Dataset& rows();
    Mode mode() const { return m_mode; }
    const QString& folder() const { return m_folder; }

    void open();
    void close();

    // "Firma Ekle": a new, empty company row, posted at once.
    void add();
    // "Firma Değiştir" on the current row; false when there is none.
    bool change();
    Details current();
    // "Kaydet". A new company gets its data database first. Throws
    // db::Error when the copy or the database fails; the row then stays
    // as it was, uncommitted, and the mode is kept.
    Refusal save(const Details& details);
    // "Vazgeç".
    void discard();

    // The template every new data database is copied from.
    static QString templatePath(const QString& folder);
    // The data database name for a company added at `when`: "2024_14_30_05",
    // or with "_2", "_3", ... when a file of that name lies in the folder or
    // a company already records it.
    static QString freeName(const QString& folder, const QDateTime& when,
                            const QStringList& namesInUse);
    // Copies the template to the data database file of `name` (the login's
    // spelling, core::ProgramPaths::dataDatabasePath). Throws db::Error with
    // a Turkish sentence when it cannot; nothing is left behind then.
    static void createDataFile(const QString& folder, const QString& name);

private:
    QStringList namesInUse();

    CompanyData& m_company;
    QString m_folder;
    Mode m_mode = Mode::Browse;
};

} // namespace data
