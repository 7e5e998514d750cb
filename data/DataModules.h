#pragma once

#include "data/Frm_DataModule.h"
#include "data/Frm_DataModule_Firma.h"
#include "data/Frm_DataModule_Rapor.h"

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

    TFrm_DataModule_Firma& firma() { return *m_firma; }
    TFrm_DataModule& data() { return *m_data; }
    TFrm_DataModule_Rapor& rapor() { return *m_rapor; }

    static DataModules* current();

private:
    std::unique_ptr<TFrm_DataModule_Firma> m_firma;
    std::unique_ptr<TFrm_DataModule> m_data;
    std::unique_ptr<TFrm_DataModule_Rapor> m_rapor;
    DataModules* m_previous;
};

// The modules of the current run; calling one without a DataModules alive
// is a programming error.
TFrm_DataModule_Firma& Frm_DataModule_Firma();
TFrm_DataModule& Frm_DataModule();
TFrm_DataModule_Rapor& Frm_DataModule_Rapor();

// The access rule, for every guarded command.
bool isAdministrator();

} // namespace data
