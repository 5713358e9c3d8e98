/*
 * Forwards each event to the current host, looked up afresh on every call.
 */
#include "app/Stats.h"

#include "app/Host.h"
#include "app/Rovav.h"

void Stats::onEvent(const std::string& name) {
    if (Host* h = Rovav::getHost()) h->onEvent(name);
}
void Stats::use(const std::string& item, int coins) {
    // The quantity is fixed at 1, so the coins are the whole price: 30 coins are sent as 1 and
    // 30.0.
    if (Host* h = Rovav::getHost()) h->use(item, 1, static_cast<double>(coins));
}
void Stats::buy(const std::string& item, int coins) {
    if (Host* h = Rovav::getHost()) h->buy(item, 1, static_cast<double>(coins));
}
void Stats::bonus(int coins, int source) {
    if (Host* h = Rovav::getHost()) h->bonus(static_cast<double>(coins), source);
}
void Stats::setUserLevel(int level) {
    if (Host* h = Rovav::getHost()) h->setUserLevel(level);
}
