#pragma once

#include <QList>
#include <QWidget>

class QCheckBox;
class QFormLayout;
class QLineEdit;
class QPlainTextEdit;

namespace ui {
class WindowKeys;
}

namespace admin {

// The one-record page of the user and company windows: a caption beside
// each box, top to bottom, where Enter moves to the next box as Tab does.
// The window that owns it reads and fills the boxes; the page itself holds
// no data.
class RecordForm : public QWidget
{
    Q_OBJECT
public:
    explicit RecordForm(QWidget* parent = nullptr);

    QLineEdit* addText(const QString& caption, const char* objectName);
    // A telephone box with the mask "(999)000-0000" that the stored numbers
    // have; Delete empties it.
    QLineEdit* addPhone(const QString& caption, const char* objectName);
    QCheckBox* addCheck(const QString& caption, const char* objectName);
    QPlainTextEdit* addMemo(const QString& caption, const char* objectName);
    // Any other control, under its caption.
    void addRow(const QString& caption, QWidget* control);

    // Binds Enter (and Delete in the telephone boxes) in the window's keys.
    void bindKeys(ui::WindowKeys& keys);

    // What a telephone box holds: its text with the mask's brackets and
    // hyphen, or an empty text when no digit was typed.
    static QString phoneText(const QLineEdit* box);

private:
    QFormLayout* m_layout;
    QList<QWidget*> m_enterMoves;
    QList<QLineEdit*> m_phones;
};

} // namespace admin
