#pragma once

#include <QObject>

namespace data {

// The report runner's module. It gets its report datasets and variables
// when the report runner comes; for now it only takes its place in the
// order in which the modules are created.
class TFrm_DataModule_Rapor : public QObject
{
    Q_OBJECT
public:
    explicit TFrm_DataModule_Rapor(QObject* parent = nullptr);
};

} // namespace data
