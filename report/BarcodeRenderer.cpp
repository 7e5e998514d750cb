/*
 * render trims and checks the data and picks the symbology: Auto means EAN-13 when the data is a
 * valid EAN-13, otherwise Code 128. zint encodes the data twice. The first pass measures the
 * symbol's width in modules and the vector height not taken by bars. The second pass uses the bar
 * height that fills the box. Vector units are then scaled to micrometres, with the module snapped
 * to whole printer dots, and the rectangles and strings are copied into a BarcodeShape. On any
 * error the shape stays null and the error text is set.
 */
#include "report/BarcodeRenderer.h"

#include <cmath>
#include <memory>
#include <zint.h>

namespace report {

namespace {

// Symbol owns the zint_symbol and frees it with ZBarcode_Delete on every return path, including
// errors.
struct SymbolDeleter
{
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

bool allDigits(const QString& s)
{
    for (const QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    // An empty string does not count as all digits.
    return !s.isEmpty();
}

// Checks EAN data and returns what zint is given: the digits without the
// check digit, so that zint can neither pad nor reinterpret them.
QString checkEan(const QString& data, int length, QString* error)
{
    const QString name = length == 13 ? QStringLiteral("EAN-13") : QStringLiteral("EAN-8");
    // Both the length without a check digit and the full length are accepted; for EAN-13 that is
    // 12 or 13 digits.
    if (!allDigits(data) || (data.size() != length && data.size() != length - 1)) {
        *error = QStringLiteral("Geçersiz %1 '%2': %3 ya da %4 rakam olmalı")
                     .arg(name, data)
                     .arg(length - 1)
                     .arg(length);
        return {};
    }
    const QString payload = data.left(length - 1);
    // At full length, the given check digit must match the computed one instead of being silently
    // replaced.
    if (data.size() == length) {
        const int expected = BarcodeRenderer::eanCheckDigit(payload);
        if (data.back().digitValue() != expected) {
            *error = QStringLiteral("Geçersiz %1 '%2': kontrol basamağı %3 olmalı")
                         .arg(name, data)
                         .arg(expected);
            return {};
        }
    }
    return payload;
}

Symbol encode(int symbology, const QByteArray& utf8, bool showText, float height, QString* error)
{
    Symbol s(ZBarcode_Create());
    if (!s) {
        *error = QStringLiteral("Barkod oluşturulamadı");
        return nullptr;
    }
    s->symbology = symbology;
    s->input_mode = UNICODE_MODE;
    s->show_hrt = showText ? 1 : 0;
    // A height of 0 leaves zint's default height; the first pass uses that only to measure.
    if (height > 0)
        s->height = height;
    int rc = ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(utf8.constData()),
                             int(utf8.size()));
    // Return codes below ZINT_ERROR are warnings and go on to the vector output; an error from
    // either call reports zint's errtxt.
    if (rc < ZINT_ERROR)
        rc = ZBarcode_Buffer_Vector(s.get(), 0);
    if (rc >= ZINT_ERROR || !s->vector) {
        *error = QStringLiteral("Geçersiz barkod '%1': %2")
                     .arg(QString::fromUtf8(utf8), QString::fromUtf8(s->errtxt));
        return nullptr;
    }
    return s;
}

} // namespace

int BarcodeRenderer::eanCheckDigit(const QString& digits)
{
    int sum = 0;
    int weight = 3;
    // Weights alternate 3, 1, starting from the rightmost digit.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += digits[i].digitValue() * weight;
        weight = weight == 3 ? 1 : 3;
    }
    // For example, the payload 1234567 gives 7·3 + 6·1 + 5·3 + 4·1 + 3·3 + 2·1 + 1·3 = 60, so the
    // check digit is (10 - 0) % 10 = 0, and the full code is 12345670.
    return (10 - sum % 10) % 10;
}

bool BarcodeRenderer::isValidEan13(const QString& data)
{
    return data.size() == 13 && allDigits(data) &&
           data.back().digitValue() == eanCheckDigit(data.left(12));
}

BarcodeRenderer::Result BarcodeRenderer::render(BarcodeType type, const QString& input,
                                                bool showText, int module, int dpi, int width,
                                                int height, HAlign align)
{
    Result result;
    const QString data = input.trimmed();
    if (data.isEmpty()) {
        result.error = QStringLiteral("Barkod verisi boş");
        return result;
    }
    if (type == BarcodeType::Auto)
        type = isValidEan13(data) ? BarcodeType::Ean13 : BarcodeType::Code128;
    QString payload = data;
    int symbology = BARCODE_CODE128;
    QString name = QStringLiteral("CODE128");
    if (type == BarcodeType::Ean13 || type == BarcodeType::Ean8) {
        const int length = type == BarcodeType::Ean13 ? 13 : 8;
        payload = checkEan(data, length, &result.error);
        // checkEan returns an empty payload only when it has set an error.
        if (payload.isEmpty())
            return result;
        symbology = BARCODE_EANX;
        name = length == 13 ? QStringLiteral("EAN13") : QStringLiteral("EAN8");
    }
    const QByteArray utf8 = payload.toUtf8();

    Symbol s = encode(symbology, utf8, showText, 0, &result.error);
    if (!s)
        return result;

    // One printer dot in micrometres, and the module as a whole number of
    // dots. zint's vector output has 2 units per module.
    const double dot = 25400.0 / dpi;
    const double modules = s->vector->width / 2.0;
    // A module of 330 µm rounds to 3 dots, about 375.4 µm. With module 0, a 40000 µm box and a
    // 100-module symbol give floor(40000 / 12512) = 3. There is always at least one dot, so a
    // symbol can come out wider than its box.
    int dots = module > 0 ? std::max(1, int(std::lround(module / dot)))
                          : std::max(1, int(std::floor(width / (modules * dot))));
    const double moduleUm = dots * dot;
    const double unit = moduleUm / 2.0;

    // Bars as tall as the box allows once the text below them has its room.
    const double extra = s->vector->height - 2.0 * s->height;
    const double barHeight = std::max(5.0, (height / unit - extra) / 2.0);
    s = encode(symbology, utf8, showText, float(barHeight), &result.error);
    if (!s)
        return result;

    const double symbolWidth = s->vector->width * unit;
    double offset = 0;
    if (align == HAlign::Center)
        offset = (width - symbolWidth) / 2.0;
    else if (align == HAlign::Right)
        offset = width - symbolWidth;
    // The offset is snapped down to whole dots and never goes below 0, so a symbol wider than the
    // box starts at its left edge.
    offset = std::max(0.0, std::floor(offset / dot)) * dot;

    auto shape = std::make_shared<BarcodeShape>();
    shape->symbology = name;
    // The text is the one zint produced for the symbol, not the payload passed in.
    shape->data = QString::fromUtf8(reinterpret_cast<const char*>(s->text));
    // The module is stored in whole micrometres; 375.4 gives 375.
    shape->module = int(std::lround(moduleUm));
    shape->dpi = dpi;
    for (const zint_vector_rect* r = s->vector->rectangles; r; r = r->next) {
        // Bar edges fall on whole dots: x and width are whole half-modules.
        const int x = int(std::lround(offset + r->x * unit));
        const int right = int(std::lround(offset + (r->x + r->width) * unit));
        const int y = int(std::lround(r->y * unit));
        const int bottom = int(std::lround((r->y + r->height) * unit));
        shape->bars.emplace_back(x, y, right - x, bottom - y);
    }
    for (const zint_vector_string* t = s->vector->strings; t; t = t->next) {
        BarcodeShape::Text text;
        text.text = QString::fromUtf8(reinterpret_cast<const char*>(t->text));
        text.x = int(std::lround(offset + t->x * unit));
        text.baseline = int(std::lround(t->y * unit));
        text.fontSize = int(std::lround(t->fsize * unit));
        text.align =
            t->halign == 1 ? Qt::AlignLeft : (t->halign == 2 ? Qt::AlignRight : Qt::AlignHCenter);
        shape->texts.push_back(text);
    }
    result.shape = std::move(shape);
    return result;
}

} // namespace report
