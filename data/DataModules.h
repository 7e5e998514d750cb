#pragma once

#include "data/CompanyData.h"
#include "data/ReportCenter.h"
#include "data/ShopData.h"

#include <memory>

namespace data {

// The three data modules of one run, created in their order (company, data,
// report) and freed in the reverse order. While an instance exists it is
// the one the accessors below reach; the program makes one at start, a test
// one per case.
class DataModules
{
public:
    DataModules();
    ~DataModules();
    DataModules(const DataModules&) = delete;
    DataModules& operator=(const DataModules&) = delete;

    CompanyData& company() { return *m_company; }
    ShopData& shop() { return *m_shop; }
    ReportCenter& reports() { return *m_reports; }

    static DataModules* current();

private:
    std::unique_ptr<CompanyData> m_company;
    std::unique_ptr<ShopData> m_shop;
    std::unique_ptr<ReportCenter> m_reports;
    DataModules* m_previous;
};

// The modules of the current run; calling one without a DataModules alive
// is a programming error.
CompanyData& company();
ShopData& shop();
ReportCenter& reports();

// The access rule, for every guarded command.
bool isAdministrator();

} // namespace data
