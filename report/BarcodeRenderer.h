#pragma once

#include "report/Definition.h"
#include "report/DisplayList.h"

#include <QString>
#include <memory>

namespace report {

// Turns barcode data into bars with libzint. The module width is a whole
// number of printer dots, so that every bar of a thermal label printer's
// output has its true width. Data that is not a valid code of the type
// (a wrong check digit, letters in an EAN, a character Code 128 cannot
// carry) gives an error text instead of bars: never a different barcode.
class BarcodeRenderer
{
public:
    struct Result
    {
        std::shared_ptr<const BarcodeShape> shape; // null on error
        QString error;
    };

    // Fits the symbol into a box of `width` x `height` micrometres. With
    // `module` 0 the module is the widest whole number of dots that fits.
    static Result render(BarcodeType type, const QString& data, bool showText, int module, int dpi,
                         int width, int height, HAlign align);

    // 13 digits whose last is the right check digit.
    static bool isValidEan13(const QString& data);

    // The EAN check digit of the digits given (without a check digit).
    static int eanCheckDigit(const QString& digits);
};

} // namespace report
