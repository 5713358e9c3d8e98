#pragma once
// Spawn: runs actions at the same time. Its duration is the longest of theirs; each part ends
// at its own duration. `Spawn::create(a, b)` (a trailing nullptr is accepted and skipped).

#include <vector>

#include "platform/actions/Action.h"
#include "platform/base/RefPtr.h"

namespace pf {

class Spawn : public ActionInterval {
public:
    template <typename... Actions>
    static Spawn* create(Actions... actions) {
        return createWithVector({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Spawn* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    struct Part {
        RefPtr<FiniteTimeAction> action;
        bool started = false;
        bool finished = false;
    };
    std::vector<Part> parts_;
};

}  // namespace pf
