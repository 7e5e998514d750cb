#include "admin/RecordForm.h"

#include "ui/WindowKeys.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace admin {

RecordForm::RecordForm(QWidget* parent) : QWidget(parent), m_layout(new QFormLayout(this))
{
    m_layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
}

void RecordForm::addRow(const QString& caption, QWidget* control)
{
    auto* label = new QLabel(caption, this);
    label->setBuddy(control);
    control->setAccessibleName(caption);
    m_layout->addRow(label, control);
}

QLineEdit* RecordForm::addText(const QString& caption, const char* objectName)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(objectName));
    addRow(caption, box);
    m_enterMoves << box;
    return box;
}

QLineEdit* RecordForm::addPhone(const QString& caption, const char* objectName)
{
    QLineEdit* box = addText(caption, objectName);
    // Three digits of area code and seven of number; the stored text keeps
    // the brackets and the hyphen.
    box->setInputMask(QStringLiteral("(000)999-9999;_"));
    m_phones << box;
    return box;
}

QCheckBox* RecordForm::addCheck(const QString& caption, const char* objectName)
{
    auto* box = new QCheckBox(this);
    box->setObjectName(QString::fromLatin1(objectName));
    addRow(caption, box);
    m_enterMoves << box;
    return box;
}

QPlainTextEdit* RecordForm::addMemo(const QString& caption, const char* objectName)
{
    auto* box = new QPlainTextEdit(this);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setTabChangesFocus(true);
    box->setFixedHeight(64);
    // Enter starts a new line in the notes; Tab leaves them.
    addRow(caption, box);
    return box;
}

void RecordForm::bindKeys(ui::WindowKeys& keys)
{
    for (QWidget* box : std::as_const(m_enterMoves)) {
        auto next = [this, box] {
            if (box->isEnabled())
                focusNextChild();
        };
        keys.on(Qt::Key_Return, next, box);
        keys.on(Qt::Key_Enter, next, box);
    }
    for (QLineEdit* box : std::as_const(m_phones))
        keys.on(
            Qt::Key_Delete,
            [box] {
                if (!box->isReadOnly())
                    box->clear();
            },
            box);
}

QString RecordForm::phoneText(const QLineEdit* box)
{
    const QString text = box->text();
    for (QChar c : text)
        if (c.isDigit())
            return text;
    return {};
}

} // namespace admin
