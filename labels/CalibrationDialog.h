#pragma once

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QSpinBox;

namespace labels {

// "Yazıcı Ayarı": the label calibration of one printer (data::LabelCalibration),
// an offset in millimetres and a scale in percent that every label print on
// that printer gets, and a test page (a frame around each label of a
// template's first page and a ruler) printed with it. Reached from the label
// window.
class CalibrationDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CalibrationDialog(QWidget* parent = nullptr);

    // Shows the stored calibration of the printer.
    void selectPrinter(const QString& name);
    // "Kaydet": keeps the boxes' values for the printer. False (after the
    // message) when they cannot be kept.
    bool save();
    // "Test Sayfası Yazdır": saves, then prints the test page of the
    // chosen template on the printer.
    void printTestPage();

    QComboBox* printerBox;
    QDoubleSpinBox* xBox;
    QDoubleSpinBox* yBox;
    QDoubleSpinBox* scaleBox;
    QSpinBox* templateBox;
    QPushButton* testButton;
    QPushButton* saveButton;
    QPushButton* closeButton;
};

} // namespace labels
