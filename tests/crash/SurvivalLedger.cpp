/*
 * Keeps what the reported lines promise about the saved values and compares it with a snapshot of
 * the disk. take() feeds in one line at a time, building exact values with their pending
 * alternatives, lower and upper bounds, and the values the game said it loaded. check() and
 * checkLoaded() return one text per broken promise and change nothing. settle() then makes the
 * disk the new starting point and forgets the loaded values, so both checks belong before it.
 */
#include "tests/crash/SurvivalLedger.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <json/json.h>

#include "tests/crash/StoreSnapshot.h"

namespace {

// Bools and numbers as numbers; false for anything else.
bool asNumber(const Json::Value& v, double& out) {
    if (v.isBool()) {
        out = v.asBool() ? 1 : 0;
        return true;
    }
    if (v.isNumeric()) {
        out = v.asDouble();
        return true;
    }
    return false;
}

// Numbers match within one part in ten thousand, or within 0.0001 when the first is below 1, so
// 12.5 and 12.5004 are equal. Anything else needs exact JSON equality, so a missing value never
// equals a number.
bool same(const Json::Value& a, const Json::Value& b) {
    double x = 0, y = 0;
    if (asNumber(a, x) && asNumber(b, y)) return std::fabs(x - y) <= 1e-4 * std::max(1.0, std::fabs(x));
    return a == b;
}

std::string show(const Json::Value& v) {
    if (v.isNull()) return "missing";
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, v);
}

std::string showNumber(double x) {
    std::ostringstream out;
    out << x;
    return out.str();
}

}  // namespace

bool SurvivalLedger::take(const std::string& line) {
    std::istringstream in(line);
    std::string verb, name;
    // Lines of a single word, such as "ready" and "end", are refused here without touching the
    // ledger.
    if (!(in >> verb >> name)) return false;
    std::string rest;
    std::getline(in, rest);
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    if (!reader->parse(rest.data(), rest.data() + rest.size(), &value, &errors)) return false;
    if (verb == "maybe") {
        // Guesses pile up because one action may announce several values for a name, and a kill
        // can leave any of them.
        exact_[name].underWay.push_back(value);
    } else if (verb == "saved") {
        Exact& e = exact_[name];
        e.known = true;
        e.saved = value;
        // A completed write rules out the earlier guesses. With 50 saved and 80 announced, either
        // passes; after "saved" 80, only 80 does.
        e.underWay.clear();
        ++saves_;
    } else if (verb == "atleast" || verb == "atmost") {
        double x = 0;
        if (!asNumber(value, x)) return false;
        if (verb == "atleast") {
            auto it = atLeast_.find(name);
            // A floor only rises: 5 followed by 3 stays 5. Ceilings below only fall.
            atLeast_[name] = it == atLeast_.end() ? x : std::max(it->second, x);
        } else {
            auto it = atMost_.find(name);
            atMost_[name] = it == atMost_.end() ? x : std::min(it->second, x);
        }
        ++saves_;
    } else if (verb == "loaded") {
        loaded_[name] = value;
    } else {
        return false;
    }
    return true;
}

std::vector<std::string> SurvivalLedger::check(const StoreSnapshot& disk) const {
    std::vector<std::string> faults;
    for (const auto& [name, e] : exact_) {
        const Json::Value now = disk.get(name);
        // A name with no completed value passes whatever the disk holds, as there is nothing to
        // hold it to.
        bool ok = !e.known || same(now, e.saved);
        for (const Json::Value& v : e.underWay) ok = ok || same(now, v);
        if (!ok) {
            std::string want = e.known ? show(e.saved) : std::string("the value before");
            for (const Json::Value& v : e.underWay) want += " or " + show(v);
            faults.push_back(name + ": " + show(now) + " on disk, saved was " + want);
        }
    }
    for (const auto& [name, floor] : atLeast_) {
        double x = 0;
        // A missing or non-numeric member breaks the bound as well. Flags work as numbers, so a
        // floor of true is 1 and a stored false fails it.
        if (!asNumber(disk.get(name), x) || x + 1e-6 < floor)
            faults.push_back(name + ": " + show(disk.get(name)) + " on disk, saved was at least " +
                             showNumber(floor));
    }
    for (const auto& [name, ceiling] : atMost_) {
        double x = 0;
        // The slack grows with the ceiling to absorb rounding: a ceiling of 20 accepts up to
        // 20.002.
        if (!asNumber(disk.get(name), x) || x > ceiling + 1e-4 * std::max(1.0, ceiling))
            faults.push_back(name + ": " + show(disk.get(name)) + " on disk, saved was at most " +
                             showNumber(ceiling));
    }
    return faults;
}

std::vector<std::string> SurvivalLedger::checkLoaded(const StoreSnapshot& before) const {
    std::vector<std::string> faults;
    for (const auto& [name, value] : loaded_) {
        const Json::Value onDisk = before.get(name);
        // Members absent from the file are skipped, since the game may report a default for
        // something never written.
        if (!onDisk.isNull() && !same(onDisk, value))
            faults.push_back(name + ": the game read " + show(value) + ", the file held " + show(onDisk));
    }
    return faults;
}

// After a kill between "maybe" and "saved" the disk shows which value won, and that becomes the
// one expected next. A missing member is kept as null, so it must stay missing until a new value
// is announced. Floors and ceilings are left in place and keep binding later runs.
void SurvivalLedger::settle(const StoreSnapshot& disk) {
    for (auto& [name, e] : exact_) {
        e.known = true;
        e.saved = disk.get(name);
        e.underWay.clear();
    }
    loaded_.clear();
}
