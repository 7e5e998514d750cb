/*
 * Carries out the company window's add, change, save and discard on companyRows, within the
 * company database's shared transaction, with m_mode recording whether the current row is new.
 * add() posts an empty row at once. save() checks the code; for a new row it first picks a free
 * data database name and copies the template to it, then writes the details and commits while
 * keeping the datasets open. If writing or committing fails after the copy, the row's DATA_YOL is
 * cleared again and the new file removed before the error is rethrown. freeName and createDataFile
 * are static and need only the folder; file errors become db::Error with a Turkish reason.
 */
#include "data/CompanyEditor.h"

#include "core/Clock.h"
#include "core/ProgramPaths.h"
#include "data/CompanyData.h"
#include "db/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <utility>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace data {

namespace {

const QString IdField = QStringLiteral("ID");
const QString CodeField = QStringLiteral("FIRMA_KODU");
const QString DataYolField = QStringLiteral("DATA_YOL");
const QString LogoField = QStringLiteral("FIRMA_LOGO");

// An empty text is stored as NULL rather than as an empty string.
QVariant textValue(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// "host:/path" or "host/port:/path": the files lie on a server.
bool onServer(const QString& folder)
{
    // "srv:/data" has its colon at 3 and counts as a server. "C:/data" has its colon at 1, a drive
    // letter, and counts as local. "/mnt/a:b" starts with '/' and counts as local, and a folder
    // with no colon gives -1 and counts as local.
    const qsizetype colon = folder.indexOf(u':');
    return colon > 1 && !folder.left(colon).startsWith(u'/');
}

// Being noreturn, fail lets the callers below, abandon included, treat it as the end of the path.
[[noreturn]] void fail(const QString& reason)
{
    throw db::Error(QStringLiteral("Yeni firmanın veri tabanı oluşturulamadı: %1").arg(reason));
}

// Why a file could not be written, in the words a shop owner can act on.
QString writeProblem(const QFile& file)
{
    const QString name = QDir::toNativeSeparators(file.fileName());
    // Permission and open errors point at the folder's rights; resource and write errors point at
    // disk space.
    switch (file.error()) {
    case QFileDevice::PermissionsError:
    case QFileDevice::OpenError:
        return QStringLiteral("%1 dosyası yazılamıyor; klasöre yazma izni olmayabilir (%2).")
            .arg(name, file.errorString());
    case QFileDevice::ResourceError:
    case QFileDevice::WriteError:
        return QStringLiteral("%1 dosyasına yazılamadı; diskte yer kalmamış olabilir (%2).")
            .arg(name, file.errorString());
    default:
        return QStringLiteral("%1 dosyasına yazılamadı (%2).").arg(name, file.errorString());
    }
}

} // namespace

QString CompanyEditor::message(Refusal refusal)
{
    // Only CodeEmpty has a text for the user; None and NoRow have none.
    switch (refusal) {
    case Refusal::CodeEmpty:
        return QStringLiteral("Firma kodu boş bırakılamaz. Lütfen firma kodu giriniz.");
    case Refusal::None:
    case Refusal::NoRow:
        break;
    }
    return {};
}

CompanyEditor::CompanyEditor(CompanyData& company, QString folder)
    : m_company(company), m_folder(std::move(folder))
{
}

db::Dataset& CompanyEditor::rows()
{
    return m_company.companyRows;
}

void CompanyEditor::open()
{
    rows().open();
}

void CompanyEditor::close()
{
    rows().close();
}

void CompanyEditor::add()
{
    db::Dataset& ds = rows();
    ds.open();
    ds.append();
    ds.post();
    // Adding is what makes save() create a data database for this row.
    m_mode = Mode::Adding;
}

// This only sets the mode; the row is not put into edit until save().
bool CompanyEditor::change()
{
    db::Dataset& ds = rows();
    if (!ds.isActive() || ds.isEmpty())
        return false;
    m_mode = Mode::Changing;
    return true;
}

CompanyEditor::Details CompanyEditor::current()
{
    Details d;
    db::Dataset& ds = rows();
    // Without a current row the details stay empty.
    if (!ds.isActive() || ds.currentIndex() < 0)
        return d;
    d.code = ds.field(CodeField).asString();
    d.title = ds.field(QStringLiteral("UNVANI")).asString();
    d.address1 = ds.field(QStringLiteral("ADRES_1")).asString();
    d.address2 = ds.field(QStringLiteral("ADRES_2")).asString();
    d.phone = ds.field(QStringLiteral("TELEFON_1")).asString();
    d.fax = ds.field(QStringLiteral("FAKS")).asString();
    d.mobile = ds.field(QStringLiteral("GSM")).asString();
    d.taxOffice = ds.field(QStringLiteral("VERGI_DAIRESI")).asString();
    d.taxNumber = ds.field(QStringLiteral("VERGI_NO")).asString();
    d.web = ds.field(QStringLiteral("WEB_ADRESI")).asString();
    d.email = ds.field(QStringLiteral("EMAIL_ADRESI")).asString();
    d.notes = ds.field(QStringLiteral("NOTLAR")).asString();
    d.logo = ds.field(LogoField).asBytes();
    return d;
}

CompanyEditor::Refusal CompanyEditor::save(const Details& details)
{
    db::Dataset& ds = rows();
    if (!ds.isActive() || ds.currentIndex() < 0)
        return Refusal::NoRow;
    // The code is checked before any file is made, so a refused save leaves
    // nothing behind in the folder.
    if (details.code.isEmpty())
        return Refusal::CodeEmpty;

    QString newName;
    // Only a new row gets a file; a changed row keeps its DATA_YOL untouched.
    if (m_mode == Mode::Adding) {
        newName = freeName(m_folder, core::Clock::now(), namesInUse());
        // This runs outside the try, so a failed copy throws before DATA_YOL is set, and the catch
        // below never sees it.
        createDataFile(m_folder, newName);
        ds.edit();
        ds.field(DataYolField).setValue(newName);
    }
    try {
        ds.edit();
        ds.field(CodeField).setValue(details.code);
        ds.field(QStringLiteral("UNVANI")).setValue(textValue(details.title));
        ds.field(QStringLiteral("ADRES_1")).setValue(textValue(details.address1));
        ds.field(QStringLiteral("ADRES_2")).setValue(textValue(details.address2));
        ds.field(QStringLiteral("TELEFON_1")).setValue(textValue(details.phone));
        ds.field(QStringLiteral("FAKS")).setValue(textValue(details.fax));
        ds.field(QStringLiteral("GSM")).setValue(textValue(details.mobile));
        ds.field(QStringLiteral("VERGI_DAIRESI")).setValue(textValue(details.taxOffice));
        ds.field(QStringLiteral("VERGI_NO")).setValue(textValue(details.taxNumber));
        ds.field(QStringLiteral("WEB_ADRESI")).setValue(textValue(details.web));
        ds.field(QStringLiteral("EMAIL_ADRESI")).setValue(textValue(details.email));
        ds.field(QStringLiteral("NOTLAR")).setValue(textValue(details.notes));
        // An empty logo is stored as NULL.
        ds.field(LogoField).setValue(details.logo.isEmpty() ? QVariant() : QVariant(details.logo));
        ds.post();
        // The commit keeps the datasets open, so the refreshes below run in the same transaction.
        m_company.transaction.commitRetaining();
    } catch (...) {
        // No company points at the new file: take it away again, and the
        // row is as it was before this save.
        if (!newName.isEmpty()) {
            // Pending changes are cancelled first. If the row still records the new name, because
            // the post went through before the commit failed, it is cleared explicitly.
            ds.cancelUpdates();
            if (ds.field(DataYolField).asString() == newName) {
                ds.edit();
                ds.field(DataYolField).setNull();
                try {
                    ds.post();
                } catch (...) {
                    // If clearing fails, that change is cancelled as well; the file is removed
                    // either way.
                    ds.cancelUpdates();
                }
            }
            QFile::remove(core::ProgramPaths::dataDatabasePath(m_folder, newName));
        }
        // The original error is rethrown, and the mode stays Adding, so the next save picks a
        // fresh name and copies again.
        throw;
    }
    m_mode = Mode::Browse;
    ds.fullRefresh();
    // The logged-in company's row feeds the receipt: a new logo prints at
    // once.
    if (m_company.companies.isActive())
        m_company.companies.fullRefresh();
    return Refusal::None;
}

void CompanyEditor::discard()
{
    // Pending changes are cancelled before the rollback, and the full refresh drops an added,
    // uncommitted row from the list.
    rows().cancelUpdates();
    m_company.transaction.rollbackRetaining();
    m_mode = Mode::Browse;
    rows().fullRefresh();
}

QStringList CompanyEditor::namesInUse()
{
    QStringList names;
    db::Dataset& ds = rows();
    // Fetching every row first makes recordCount cover the whole table, not only the rows fetched
    // so far.
    ds.fetchAll();
    const int column = ds.fieldIndex(DataYolField);
    for (int r = 0; r < ds.recordCount(); ++r)
        names << ds.valueAt(r, column).toString();
    return names;
}

QString CompanyEditor::templatePath(const QString& folder)
{
    return folder + QStringLiteral("/Bos_Data/DATA.FDB");
}

QString CompanyEditor::freeName(const QString& folder, const QDateTime& when,
                                const QStringList& namesInUse)
{
    // Names compare case-insensitively.
    QSet<QString> used;
    for (const QString& n : namesInUse)
        used.insert(n.toCaseFolded());
    // 14:30:05 in 2024 gives "2024_14_30_05". Month and day are not part of it, so the same time
    // on another day of that year finds the name taken and moves on to "_2".
    const QString base = when.toString(QStringLiteral("yyyy_HH_mm_ss"));
    // The loop tries base, base_2, base_3 and so on. A name is taken when a company records it,
    // its file exists, or its ".tmp" copy exists, whether that copy is in progress or left over.
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? base : QStringLiteral("%1_%2").arg(base).arg(n);
        const QString path = core::ProgramPaths::dataDatabasePath(folder, name);
        if (!used.contains(name.toCaseFolded()) && !QFileInfo::exists(path) &&
            !QFileInfo::exists(path + QStringLiteral(".tmp")))
            return name;
    }
}

void CompanyEditor::createDataFile(const QString& folder, const QString& name)
{
    // A server folder is refused before the template is touched.
    if (onServer(folder))
        fail(QStringLiteral("veri tabanı klasörü bir sunucuda (%1); yeni firma ancak o "
                            "bilgisayarda eklenebilir.")
                 .arg(folder));
    QFile source(templatePath(folder));
    if (!source.exists())
        fail(QStringLiteral("şablon veri tabanı bulunamadı: %1.")
                 .arg(QDir::toNativeSeparators(source.fileName())));
    if (!source.open(QIODevice::ReadOnly))
        fail(QStringLiteral("şablon veri tabanı okunamadı: %1 (%2).")
                 .arg(QDir::toNativeSeparators(source.fileName()), source.errorString()));

    const QString target = core::ProgramPaths::dataDatabasePath(folder, name);
    // The copy is written under a temporary name, so the real name never points at a partial file.
    QFile part(target + QStringLiteral(".tmp"));
    // NewOnly: a file that is there already is never written over.
    if (!part.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        fail(writeProblem(part));
    // abandon closes and deletes the partial copy before failing, so nothing is left in the
    // folder.
    auto abandon = [&part](const QString& reason) {
        part.close();
        part.remove();
        fail(reason);
    };
    // A 1 MiB buffer, left uninitialised because each read fills the part that gets written.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        // read() gives -1 on error and 0 at the end of the file.
        const qint64 got = source.read(buffer.data(), buffer.size());
        if (got < 0)
            abandon(QStringLiteral("şablon veri tabanı okunamadı: %1 (%2).")
                        .arg(QDir::toNativeSeparators(source.fileName()), source.errorString()));
        if (got == 0)
            break;
        // A short write counts as a failure.
        if (part.write(buffer.constData(), got) != got)
            abandon(writeProblem(part));
    }
    // flush() hands Qt's buffer to the system before the fsync below.
    if (!part.flush())
        abandon(writeProblem(part));
#ifdef Q_OS_UNIX
    // The file is complete on the disk before it gets its real name.
    if (::fsync(part.handle()) != 0)
        abandon(writeProblem(part));
#endif
    part.close();
    // Closing can surface an error from the final write, so it is checked before the rename.
    if (part.error() != QFileDevice::NoError) {
        part.remove();
        fail(writeProblem(part));
    }
    // rename never replaces an existing file.
    if (!part.rename(target)) {
        // The reason is captured before remove(), which can replace the file's error text.
        const QString reason = QStringLiteral("%1 adı verilemedi (%2).")
                                   .arg(QDir::toNativeSeparators(target), part.errorString());
        part.remove();
        fail(reason);
    }
}

} // namespace data
