#include "platform/actions/CallFunc.h"

#include "platform/base/Create.h"
#include "platform/base/RefPtr.h"

namespace pf {

CallFunc* CallFunc::create(const std::function<void()>& fn) {
    return pf::createWith<CallFunc>([&](CallFunc* a) {
        a->fn_ = fn;
        return true;
    });
}

CallFunc* CallFunc::clone() const {
    return create(fn_);
}

void CallFunc::update(float) {
    if (!fn_) return;
    RefPtr<CallFunc> keep(this);  // the call may stop (and release) this action
    std::function<void()> fn = fn_;
    fn();
}

}  // namespace pf
