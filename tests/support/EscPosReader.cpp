/*
 * Reads a printer job byte by byte in the constructor. The current style (bold, height, width,
 * alignment, code page) is kept as local state, and each finished line copies it. Pictures,
 * barcodes, pulses and cuts are appended as their commands come. Text bytes build up until a line
 * feed, when decode() turns them into a QString for the code page then in force. Reading stops at
 * the first unknown or cut-short command, leaving consumed at that command's first byte.
 */
#include "tests/support/EscPosReader.h"

#include <QStringDecoder>

// Dots are packed eight to a byte, most significant bit leftmost, with rows widthBytes apart. For
// x = 10, y = 2 and widthBytes 3, it tests byte 2*3 + 1 = 7 against mask 0x80 >> 2 = 0x20. Any
// point outside the picture reads as blank.
bool EscPosReader::Picture::dot(int x, int y) const
{
    if (x < 0 || y < 0 || x >= widthBytes * 8 || y >= height)
        return false;
    return (static_cast<unsigned char>(bits.at(y * widthBytes + x / 8)) & (0x80 >> (x % 8))) != 0;
}

// Only the four listed page numbers get a named Qt decoder. Any other number, including -1 before
// any ESC t, falls back to Latin-1, one character per byte.
QString EscPosReader::decode(const QByteArray& bytes, int codePage)
{
    const char* name = nullptr;
    if (codePage == 13 || codePage == 61)
        name = "IBM857";
    else if (codePage == 48 || codePage == 91)
        name = "windows-1254";
    if (!name)
        return QString::fromLatin1(bytes);
    QStringDecoder decoder(name);
    return decoder.decode(bytes);
}

QStringList EscPosReader::texts() const
{
    QStringList out;
    for (const Line& l : lines)
        out << l.text;
    return out;
}

EscPosReader::EscPosReader(const QByteArray& b)
{
    bool bold = false;
    bool tall = false;
    bool wide = false;
    int align = 0;
    int codePage = -1;
    QByteArray text;
    // Reads as unsigned, so bytes above 0x7F compare and shift as 0..255 rather than as negative
    // chars.
    auto byte = [&b](qsizetype i) { return static_cast<unsigned char>(b.at(i)); };
    // Closes the pending text with the style in force at that moment, so a style change in the
    // middle of a line applies to the whole line.
    auto endLine = [&] {
        lines << Line{decode(text, codePage), bold, tall, wide, align, codePage};
        trail << QStringLiteral("text");
        text.clear();
    };
    qsizetype i = 0;
    // True when count bytes from i are all present. Only the first shortfall is written to error;
    // the caller then breaks, so consumed stays at the command's start.
    auto need = [&](qsizetype count) {
        if (i + count <= b.size())
            return true;
        if (error.isEmpty())
            error = QStringLiteral("command cut short at byte %1").arg(i);
        return false;
    };
    while (i < b.size()) {
        consumed = i;
        const unsigned char c = byte(i);
        if (c == 0x0A) {
            endLine();
            ++i;
            continue;
        }
        if (c == 0x1B) {
            if (!need(2))
                break;
            const char cmd = char(byte(i + 1));
            if (cmd == '@') {
                // ESC @ resets the style and forgets the code page, so later text decodes as
                // Latin-1 until the next ESC t.
                ++initializations;
                bold = tall = wide = false;
                align = 0;
                codePage = -1;
                trail << QStringLiteral("init");
                i += 2;
                continue;
            }
            // Every other ESC command read here carries at least one parameter byte.
            if (!need(3))
                break;
            const int n = byte(i + 2);
            if (cmd == 't') {
                codePage = n;
                trail << QStringLiteral("codepage %1").arg(n);
                i += 3;
            } else if (cmd == 'E') {
                // Only the lowest bit of n sets bold, so n = 2 leaves bold off.
                bold = n & 1;
                i += 3;
            } else if (cmd == 'a') {
                align = n;
                i += 3;
            } else if (cmd == 'd') {
                // ESC d n adds n empty lines in the current style but writes just one trail entry
                // for the whole feed.
                for (int k = 0; k < n; ++k)
                    lines << Line{QString(), bold, tall, wide, align, codePage};
                trail << QStringLiteral("feed");
                i += 3;
            } else if (cmd == 'p') {
                if (!need(5))
                    break;
                // Pin 5 when n is 1 or the character '1', pin 2 otherwise. The on and off bytes
                // are doubled, so 25 and 50 give 50 and 100.
                pulses << Pulse{n == 1 || n == '1' ? 5 : 2, byte(i + 3) * 2, byte(i + 4) * 2};
                trail << QStringLiteral("pulse");
                i += 5;
            } else {
                error = QStringLiteral("unknown ESC %1 at byte %2").arg(int(cmd)).arg(i);
                break;
            }
            continue;
        }
        if (c == 0x1D) {
            if (!need(3))
                break;
            const char cmd = char(byte(i + 1));
            const int n = byte(i + 2);
            if (cmd == '!') {
                // Bits 4-6 of n set double width and bits 0-2 set double height: 0x11 sets both,
                // 0x10 only width, 0x80 neither.
                wide = n & 0x70;
                tall = n & 0x07;
                i += 3;
            } else if (cmd == 'V') {
                // An n of 0 or 48 counts as a full cut; any other value counts as partial.
                cuts << (n == 0 || n == 48 ? Cut::Full : Cut::Partial);
                trail << QStringLiteral("cut");
                i += 3;
            } else if (cmd == 'h' || cmd == 'w' || cmd == 'H') {
                i += 3;
            } else if (cmd == 'k') {
                if (!need(4))
                    break;
                const int length = byte(i + 3);
                if (n < 65 || !need(4 + length))
                    break;
                barcodes << b.mid(i + 4, length);
                trail << QStringLiteral("barcode");
                i += 4 + length;
            } else if (cmd == 'v') {
                if (!need(8))
                    break;
                Picture p;
                p.widthBytes = byte(i + 4) | (byte(i + 5) << 8);
                p.height = byte(i + 6) | (byte(i + 7) << 8);
                const qsizetype size = qsizetype(p.widthBytes) * p.height;
                if (!need(8 + size))
                    break;
                p.bits = b.mid(i + 8, size);
                // Bands of one picture follow each other: one picture.
                if (!trail.isEmpty() && trail.last() == u"picture" &&
                    pictures.last().widthBytes == p.widthBytes) {
                    // The band's rows go below the rows already held, and its height adds on. A
                    // band of a different width, or any trail entry in between, starts a new
                    // picture.
                    pictures.last().bits += p.bits;
                    pictures.last().height += p.height;
                } else {
                    pictures << p;
                    trail << QStringLiteral("picture");
                }
                i += 8 + size;
            } else {
                error = QStringLiteral("unknown GS %1 at byte %2").arg(int(cmd)).arg(i);
                break;
            }
            continue;
        }
        // DLE is accepted only as DLE EOT plus one parameter, and is counted as a status query.
        if (c == 0x10) {
            if (!need(3))
                break;
            if (byte(i + 1) != 0x04) {
                error = QStringLiteral("unknown DLE %1 at byte %2").arg(byte(i + 1)).arg(i);
                break;
            }
            ++statusQueries;
            trail << QStringLiteral("status");
            i += 3;
            continue;
        }
        // Any other byte below 0x20 is a control byte the reader does not know, and it ends
        // reading.
        if (c < 0x20) {
            error = QStringLiteral("control byte %1 at byte %2").arg(c).arg(i);
            break;
        }
        text.append(char(c));
        ++i;
    }
    // A trailing line without its line feed counts only when the whole job was read. After an
    // error, the unfinished text is dropped.
    if (i >= b.size()) {
        consumed = b.size();
        if (!text.isEmpty())
            endLine();
    }
}
