/*
 * Keeps a process-wide pointer to the newest live DataModules, which works like a stack: each
 * constructor makes itself current and remembers the one before it. Each destructor frees its
 * modules in reverse order and then hands back to the one before. The free accessors reach the
 * modules through that pointer and assert when none exists.
 */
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
    : m_company(std::make_unique<CompanyData>()), m_shop(std::make_unique<ShopData>()),
      m_reports(std::make_unique<ReportCenter>()), m_previous(g_current)
{
    g_current = this;
}

DataModules::~DataModules()
{
    // The modules stay reachable while they close: windows still open then
    // may read from them.
    m_reports.reset();
    m_shop.reset();
    m_company.reset();
    // The previous instance is restored only while this one is still the current one.
    if (g_current == this)
        g_current = m_previous;
}

DataModules* DataModules::current()
{
    return g_current;
}

CompanyData& company()
{
    return required().company();
}

ShopData& shop()
{
    return required().shop();
}

ReportCenter& reports()
{
    return required().reports();
}

bool isAdministrator()
{
    return company().isAdministrator();
}

} // namespace data
