/*
 * Holds the two free helpers that the definition model declares: the fixed list of standard
 * dataset names, and the element name that goes with each band kind.
 */
#include "report/Definition.h"

namespace report {

// The vector is built once, on the first call, and every caller gets a reference to the same one.
const std::vector<QString>& standardDatasetNames()
{
    static const std::vector<QString> names = {
        QStringLiteral("Fr_Rapor"), QStringLiteral("Fr_Firma"), QStringLiteral("Fr_R1"),
        QStringLiteral("Fr_R2"),    QStringLiteral("Fr_R3"),    QStringLiteral("R1"),
        QStringLiteral("F1"),       QStringLiteral("Fr_FU"),    QStringLiteral("Fr_FT"),
    };
    return names;
}

QString bandKindName(BandKind kind)
{
    // Group and data headers share the name header, and group and data footers share footer. These
    // are the element names a definition file uses inside <data> and <group>.
    switch (kind) {
    case BandKind::Title:
        return QStringLiteral("title");
    case BandKind::PageHeader:
        return QStringLiteral("pageHeader");
    case BandKind::PageFooter:
        return QStringLiteral("pageFooter");
    case BandKind::Summary:
        return QStringLiteral("summary");
    case BandKind::DataHeader:
    case BandKind::GroupHeader:
        return QStringLiteral("header");
    case BandKind::DataRow:
        return QStringLiteral("row");
    case BandKind::DataFooter:
    case BandKind::GroupFooter:
        return QStringLiteral("footer");
    }
    // Reached only for a value outside the enumerators; it gives an empty string.
    return {};
}

} // namespace report
