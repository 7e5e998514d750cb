#include "data/DataModules.h"

#include <QtGlobal>

namespace data {

namespace {

DataModules* g_current = nullptr;

DataModules& required()
{
    Q_ASSERT_X(g_current, "data::DataModules", "no data modules exist");
    return *g_current;
}

} // namespace

DataModules::DataModules()
    : m_firma(std::make_unique<TFrm_DataModule_Firma>()),
      m_data(std::make_unique<TFrm_DataModule>()),
      m_rapor(std::make_unique<TFrm_DataModule_Rapor>()), m_previous(g_current)
{
    g_current = this;
}

DataModules::~DataModules()
{
    // The modules stay reachable while they close: windows still open then
    // may read from them.
    m_rapor.reset();
    m_data.reset();
    m_firma.reset();
    if (g_current == this)
        g_current = m_previous;
}

DataModules* DataModules::current()
{
    return g_current;
}

TFrm_DataModule_Firma& Frm_DataModule_Firma()
{
    return required().firma();
}

TFrm_DataModule& Frm_DataModule()
{
    return required().data();
}

TFrm_DataModule_Rapor& Frm_DataModule_Rapor()
{
    return required().rapor();
}

bool isAdministrator()
{
    return Frm_DataModule_Firma().isAdministrator();
}

} // namespace data
