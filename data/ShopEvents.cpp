/*
 * Gives the shop's event hub its object name; it only declares signals.
 */
#include "data/ShopEvents.h"

namespace data {

ShopEvents::ShopEvents(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("shopEvents"));
}

} // namespace data
