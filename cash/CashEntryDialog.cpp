/*
 * Edits one cash line in the editing dataset that data::CashLineEditor holds: the boxes show the
 * current row, and each user edit goes straight into that row's field. Two paths share the
 * m_writing flag. showLine copies the row into the boxes and write copies a box into the row, and
 * each sets the flag so that the signals the other causes are ignored. save, discard and addLine
 * hand the line to the editor, and finish marks the dialog done so the destructor leaves the
 * transaction alone.
 */
#include "cash/CashEntryDialog.h"

#include "core/Clock.h"
#include "core/DisplayText.h"
#include "data/DataModules.h"
#include "db/Dataset.h"
#include "ui/Caption.h"
#include "ui/CommandButton.h"
#include "ui/DateBox.h"
#include "ui/NumberEdit.h"
#include "ui/Prompts.h"
#include "ui/WindowKeys.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

namespace cash {

namespace {

const QString DateField = QStringLiteral("TARIH");
const QString DocumentField = QStringLiteral("EVRAK_NO");
const QString DescriptionField = QStringLiteral("ACIKLAMA");
const QString NotesField = QStringLiteral("NOTLAR");

// A write needs an open dataset with a current row; with none, write does nothing and showLine
// empties the boxes.
bool hasLine(const db::Dataset& ds)
{
    return ds.isActive() && ds.currentIndex() >= 0;
}

// Stamp boxes are read-only and take no focus, so Tab and Enter pass them by and only showLine
// fills them.
QLineEdit* stampBox(const char* name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

} // namespace

CashEntryDialog::CashEntryDialog(int kind, Mode mode, std::function<void()> saved, QWidget* parent)
    : ui::StayOpenDialog(parent), m_kind(kind), m_mode(mode), m_saved(std::move(saved)),
      m_editor(data::shop())
{
    setObjectName(QStringLiteral("cashEntryDialog"));
    setWindowTitle(QStringLiteral("Gelir-Gider Girişi"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // Set before the boxes are built and bound, so in view mode the dataset refuses changes from
    // the start; finish or the destructor lifts it again.
    if (m_mode == Mode::View)
        m_editor.lines().setReadOnly(true);
    buildUi();

    db::Dataset& ds = m_editor.lines();
    // Moving to another row, a reset of the rows, or a change to the current row refreshes the
    // boxes; a change to any other row leaves them alone.
    connect(&ds, &db::Dataset::afterScroll, this, &CashEntryDialog::showLine);
    connect(&ds, &db::Dataset::rowsReset, this, &CashEntryDialog::showLine);
    connect(&ds, &db::Dataset::rowChanged, this, [this](int row) {
        if (row == m_editor.lines().currentIndex())
            showLine();
    });
    // Fills the boxes once for the row the cash book prepared, since no dataset signal has fired
    // yet.
    showLine();
}

CashEntryDialog::~CashEntryDialog()
{
    // finish sets m_finished, so after "Kaydet" or "İptal" the editor is left as they made it.
    if (m_finished)
        return;
    // Closed some other way than by its buttons (the program ending): the
    // line is not half kept.
    try {
        // View mode only lifts the read-only flag; otherwise the open transaction is rolled back
        // as "İptal" would do. Exceptions are swallowed because they must not escape a destructor.
        if (m_mode == Mode::View)
            m_editor.lines().setReadOnly(false);
        else
            m_editor.discard();
    } catch (...) {
        // Nothing is left to tell it to.
    }
}

void CashEntryDialog::buildUi()
{
    const bool viewing = m_mode == Mode::View;
    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabs"));

    // "Genel Bilgiler"
    auto* general = new QWidget(tabs);
    general->setObjectName(QStringLiteral("generalPage"));
    dateBox = new ui::DateBox(general);
    dateBox->setObjectName(QStringLiteral("dateBox"));
    documentBox = new QLineEdit(general);
    documentBox->setObjectName(QStringLiteral("documentBox"));
    documentBox->setMaxLength(50);
    amountBox = new ui::NumberEdit(general);
    amountBox->setObjectName(QStringLiteral("amountBox"));
    amountBox->setFormatItem(&data::shop().moneyFormat);
    // The amount box is bound to the field itself, GIDER for kind 2 and GELIR for any other kind,
    // so neither showLine nor write touches the amount.
    amountBox->bind(&m_editor.lines(),
                    m_kind == 2 ? QStringLiteral("GIDER") : QStringLiteral("GELIR"));
    descriptionBox = new QPlainTextEdit(general);
    descriptionBox->setObjectName(QStringLiteral("descriptionBox"));
    descriptionBox->setTabChangesFocus(true);

    auto* form = new QFormLayout(general);
    auto addRow = [&](const QString& caption, QWidget* box) {
        form->addRow(ui::caption(caption, box, general), box);
    };
    addRow(QStringLiteral("Makbuz Tarihi :"), dateBox);
    addRow(QStringLiteral("Evrak No :"), documentBox);
    addRow(QStringLiteral("Tutar :"), amountBox);
    addRow(QStringLiteral("İzahat\n(Açıklama) :"), descriptionBox);
    dateBox->setMaximumWidth(120);
    amountBox->setMaximumWidth(160);
    tabs->addTab(general, QStringLiteral("Genel Bilgiler"));

    // "Notlar"
    auto* notesPage = new QWidget(tabs);
    notesPage->setObjectName(QStringLiteral("notesPage"));
    notesBox = new QPlainTextEdit(notesPage);
    notesBox->setObjectName(QStringLiteral("notesBox"));
    notesBox->setAccessibleName(QStringLiteral("Notlar"));
    notesBox->setTabChangesFocus(true);
    auto* notesLayout = new QVBoxLayout(notesPage);
    notesLayout->addWidget(notesBox);
    tabs->addTab(notesPage, QStringLiteral("Notlar"));

    // "Kayıt Bilgisi": who entered and who last changed the line.
    auto* stampsPage = new QWidget(tabs);
    stampsPage->setObjectName(QStringLiteral("stampsPage"));
    enteredAtBox = stampBox("enteredAtBox", stampsPage);
    enteredByBox = stampBox("enteredByBox", stampsPage);
    changedAtBox = stampBox("changedAtBox", stampsPage);
    changedByBox = stampBox("changedByBox", stampsPage);
    auto stampGroup = [stampsPage](const QString& title, const char* name, QLineEdit* at,
                                   QLineEdit* by) {
        auto* group = new QGroupBox(title, stampsPage);
        group->setObjectName(QString::fromLatin1(name));
        auto* layout = new QFormLayout(group);
        auto* atLabel = new QLabel(QStringLiteral("Tarih :"), group);
        atLabel->setBuddy(at);
        auto* byLabel = new QLabel(QStringLiteral("Kullanıcı :"), group);
        byLabel->setBuddy(by);
        layout->addRow(atLabel, at);
        layout->addRow(byLabel, by);
        return group;
    };
    auto* stampsLayout = new QVBoxLayout(stampsPage);
    stampsLayout->addWidget(
        stampGroup(QStringLiteral("Eklyen "), "enteredGroup", enteredAtBox, enteredByBox));
    stampsLayout->addWidget(
        stampGroup(QStringLiteral("Düzenleyen "), "changedGroup", changedAtBox, changedByBox));
    stampsLayout->addStretch(1);
    tabs->addTab(stampsPage, QStringLiteral("Kayıt Bilgisi"));

    saveButton = ui::commandButton(QStringLiteral("Kaydet"), "saveButton", this);
    cancelButton = ui::commandButton(QStringLiteral("İptal"), "cancelButton", this);
    addButton = ui::commandButton(QStringLiteral("Kayıt Ekle"), "addButton", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addButton);
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);
    // With the buttons taking no focus, Tab and Enter cycle through the boxes only.
    for (QPushButton* b : {saveButton, cancelButton, addButton})
        b->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
    setFixedSize(480, 360);

    setTabOrder(dateBox, documentBox);
    setTabOrder(documentBox, amountBox);
    setTabOrder(amountBox, descriptionBox);

    // With "Kaydet" and "Kayıt Ekle" off and reject doing nothing, "İptal" is what closes a viewed
    // line.
    if (viewing) {
        dateBox->setReadOnly(true);
        for (QLineEdit* box : {documentBox, static_cast<QLineEdit*>(amountBox)})
            box->setReadOnly(true);
        descriptionBox->setReadOnly(true);
        notesBox->setReadOnly(true);
        saveButton->setEnabled(false);
        addButton->setEnabled(false);
    }

    // Enter moves on as Tab does, in every box.
    auto* keys = new ui::WindowKeys(this);
    keys->on(Qt::Key_Return, [this] { focusNextChild(); });
    keys->on(Qt::Key_Enter, [this] { focusNextChild(); });

    // An emptied box writes a null TARIH. A day that is neither empty nor valid writes nothing, so
    // the field keeps its last whole date until the day is finished.
    connect(dateBox, &ui::DateBox::dateEdited, this, [this] {
        // A day half typed is not written; "Kaydet" points it out.
        if (dateBox->isEmpty())
            write(DateField, QVariant());
        else if (dateBox->isValid())
            write(DateField, dateBox->date());
    });
    // textEdited fires only for the user, not for showLine's setText. An empty box stores a null
    // value rather than an empty string, as the other text fields do.
    connect(documentBox, &QLineEdit::textEdited, this, [this](const QString& text) {
        write(DocumentField, text.isEmpty() ? QVariant() : QVariant(text));
    });
    // textChanged also fires when showLine calls setPlainText. The m_writing flag that showLine
    // holds makes write ignore it, so showing a line never writes it back.
    connect(descriptionBox, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = descriptionBox->toPlainText();
        write(DescriptionField, text.isEmpty() ? QVariant() : QVariant(text));
    });
    connect(notesBox, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = notesBox->toPlainText();
        write(NotesField, text.isEmpty() ? QVariant() : QVariant(text));
    });
    connect(saveButton, &QPushButton::clicked, this, &CashEntryDialog::save);
    connect(cancelButton, &QPushButton::clicked, this, &CashEntryDialog::discard);
    connect(addButton, &QPushButton::clicked, this, &CashEntryDialog::addLine);
}

void CashEntryDialog::showEvent(QShowEvent* event)
{
    ui::StayOpenDialog::showEvent(event);
    // Each showing starts on the first tab with the date box in focus.
    tabs->setCurrentIndex(0);
    dateBox->setFocus();
}

void CashEntryDialog::write(const QString& field, const QVariant& value)
{
    db::Dataset& ds = m_editor.lines();
    // m_writing stops feedback. If setValue raises rowChanged for the current row, the showLine it
    // calls returns at once instead of resetting the box being typed in.
    if (m_writing || m_mode == Mode::View || !hasLine(ds))
        return;
    QScopedValueRollback<bool> writing(m_writing, true);
    ds.field(field).setValue(value);
}

void CashEntryDialog::showLine()
{
    if (m_writing)
        return;
    QScopedValueRollback<bool> writing(m_writing, true);
    db::Dataset& ds = m_editor.lines();
    const bool line = hasLine(ds);
    // With no current row every box is emptied; text and stamp read a field only when there is a
    // row.
    auto text = [&](const QString& field) { return line ? ds.field(field).asString() : QString(); };
    dateBox->setDate(line ? ds.field(DateField).asDate() : QDate());
    documentBox->setText(text(DocumentField));
    // Brings the start of a long document number into sight after setText.
    documentBox->setCursorPosition(0);
    descriptionBox->setPlainText(text(DescriptionField));
    notesBox->setPlainText(text(NotesField));
    auto stamp = [&](const QString& field) {
        // Stamp times are shown through core::displayText of the raw value rather than through
        // asString.
        return line ? core::displayText(ds.field(field).value().variant()) : QString();
    };
    enteredAtBox->setText(stamp(QStringLiteral("GIRIS_TARIH")));
    enteredByBox->setText(text(QStringLiteral("GIRIS_USER")));
    changedAtBox->setText(stamp(QStringLiteral("GUNCELLEME_TARIH")));
    changedByBox->setText(text(QStringLiteral("GUNCELEME_USER")));
}

void CashEntryDialog::save()
{
    if (m_mode == Mode::View)
        return;
    // A date box that is not valid stops the save: the first tab is shown, checkTyped is given the
    // box's caption, and the line stays uncommitted.
    if (!dateBox->isValid()) {
        tabs->setCurrentIndex(0);
        dateBox->checkTyped(QStringLiteral("Makbuz Tarihi"));
        return;
    }
    // A refusal of the database stops here: the dialog stays open with the
    // line as typed, uncommitted.
    m_editor.save(m_mode == Mode::New ? data::CashLineEditor::Stamp::Entered
                                      : data::CashLineEditor::Stamp::Changed,
                  data::company().userFullName(), core::Clock::now());
    // finish runs before the callback, so the dialog is already marked done when the cash book
    // rereads its list; a null callback is skipped.
    finish(QDialog::Accepted);
    if (m_saved)
        m_saved();
}

void CashEntryDialog::discard()
{
    // Nothing was changed in view mode, so only the read-only flag is lifted.
    if (m_mode == Mode::View)
        m_editor.lines().setReadOnly(false);
    else
        m_editor.discard();
    finish(QDialog::Rejected);
}

void CashEntryDialog::addLine()
{
    if (m_mode == Mode::View)
        return;
    // The current line stays in the uncommitted transaction, and another of the same kind is
    // started with today as its date. Focus then goes to the document number, since the date is
    // already given.
    m_editor.addAnother(m_kind, core::Clock::today());
    tabs->setCurrentIndex(0);
    documentBox->setFocus();
}

void CashEntryDialog::finish(int result)
{
    // Set first so the destructor does no rollback of its own. The read-only flag is lifted before
    // done, so the cash book finds the dataset writable again.
    m_finished = true;
    if (m_mode == Mode::View)
        m_editor.lines().setReadOnly(false);
    done(result);
}

} // namespace cash
