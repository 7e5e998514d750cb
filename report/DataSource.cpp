#include "report/DataSource.h"

namespace report {

DataSource::~DataSource() = default;

} // namespace report
