#pragma once
// AutoreleasePool: the objects whose first reference was handed over by `autorelease()`.
// The Director drains it at the end of every frame (one release per entry), so a
// freshly created object lives at least until the frame ends and then only as long as
// something retains it. Game thread only.

#include <cstddef>
#include <vector>

namespace pf {

class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    // Releases every object added so far (objects autoreleased while draining are released
    // in the same call).
    void clear();
    size_t size() const { return objects_.size(); }
    bool contains(const Ref* object) const;

private:
    AutoreleasePool() = default;
    std::vector<Ref*> objects_;
};

}  // namespace pf
