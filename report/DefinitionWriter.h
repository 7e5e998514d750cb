#pragma once

#include "report/Definition.h"

#include <QByteArray>
#include <QString>

class QIODevice;

namespace report {

// Writes a definition in the format DefinitionReader reads. Attributes that
// hold their default value are left out.
//
//   <report name="...">
//     <page size="A4" | width="80" height="297|auto" left top right bottom
//           margins font="DejaVu Sans" fontSize="10" [orientation]>
//       <labels columns rows width height columnPitch rowPitch start
//               order="across|down"/>
//     </page>
//     <title|pageHeader|summary|pageFooter height visible [firstPage]> objects
//     <data name dataset copies printIfEmpty>
//       <header height repeat> <group by repeatHeader newPage><header/><footer/>
//       </group> <row height visible> <footer>
//     </data>
//   </report>
// Objects, lengths in millimetres relative to their band:
//   <text x y w h align valign wrap stretch format font fontSize bold italic
//         underline color fill frame lineWidth visible>Fiş: [Fr_Rapor.EVRAK_NO]</text>
//   <line x1 y1 x2 y2 lineWidth color stretch/>  <rect x y w h lineWidth color fill/>
//   <picture x y w h source file keepAspect/>
//   <barcode x y w h type="ean13|ean8|code128" data text module dpi align/>
class DefinitionWriter
{
public:
    static QByteArray write(const Definition& definition);
    static bool writeFile(const Definition& definition, const QString& path,
                          QString* error = nullptr);
};

} // namespace report
