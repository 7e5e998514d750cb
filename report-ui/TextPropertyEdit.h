#pragma once

#include <QPlainTextEdit>

namespace report_ui {

// A multi-line property editor (a text object's text) that reports its
// value when the user is done with it: on leaving the box or on Ctrl+Enter,
// and only when the text differs from the one last set.
class TextPropertyEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TextPropertyEdit(QWidget* parent = nullptr);

    void setValue(const QString& text);
    QString value() const { return toPlainText(); }

signals:
    void committed(const QString& text);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void commit();

    QString m_value;
};

} // namespace report_ui
