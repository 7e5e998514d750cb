#include "data/Frm_DataModule_Rapor.h"

namespace data {

TFrm_DataModule_Rapor::TFrm_DataModule_Rapor(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Frm_DataModule_Rapor"));
}

} // namespace data
