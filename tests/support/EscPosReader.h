#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Reads the bytes a thermal printer receives back into what it would
// print: text lines (decoded by Qt's own converters for the code page the
// job selected, not by the program's tables), their style, pictures,
// barcodes, cuts and drawer pulses, and the order of it all. Knows the
// commands a receipt job may hold; anything else is an error, so a stray
// byte in a job shows.
//
// The code page numbers are those of the two printer families the program
// offers: 13 and 61 are IBM 857, 48 and 91 Windows-1254.
class EscPosReader
{
public:
    enum class Cut
    {
        Full,
        Partial
    };
    struct Line
    {
        QString text;
        bool bold = false;
        bool doubleHeight = false;
        bool doubleWidth = false;
        int align = 0;     // 0 left, 1 centre, 2 right
        int codePage = -1; // the ESC t n in force, -1 before any
    };
    struct Picture
    {
        int widthBytes = 0;
        int height = 0;
        QByteArray bits;
        bool dot(int x, int y) const;
    };
    struct Pulse
    {
        int pin = 0; // 2 or 5
        int onMs = 0;
        int offMs = 0;
    };

    explicit EscPosReader(const QByteArray& bytes);

    QList<Line> lines;
    QStringList texts() const; // the lines' texts
    QList<Picture> pictures;
    QList<QByteArray> barcodes;
    QList<Pulse> pulses;
    QList<Cut> cuts;
    int initializations = 0;
    int statusQueries = 0;
    // Every command and line in order: "init", "codepage 13", "text",
    // "picture", "barcode", "pulse", "feed", "cut", "status".
    QStringList trail;
    // The first unknown command, or a command cut short; empty when the
    // whole job was read.
    QString error;
    // How many bytes were read up to the end or the first command cut
    // short (a printer reading a stream as it comes).
    qsizetype consumed = 0;

    static QString decode(const QByteArray& bytes, int codePage);
};
