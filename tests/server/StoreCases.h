#pragma once
// StoreCases: the table of storage tests that SqliteStore and PostgresStore both pass. Each
// case gets a factory that opens a new Store object on the same, initially empty, data (a
// file, a database), so that a case can also check what survives reopening.

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "server/Store.h"

using StoreFactory = std::function<std::unique_ptr<lumo::server::Store>()>;

struct StoreCase {
    const char* name;
    std::function<void(const StoreFactory&)> run;
};

const std::vector<StoreCase>& storeCases();

// gtest names a case by its name.
inline void PrintTo(const StoreCase& c, std::ostream* os) {
    *os << c.name;
}
