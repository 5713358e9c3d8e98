#pragma once
// Create: the one way a `create()` function builds an autoreleased platform object.
//
//   pf::create<T>(args...)                 new T(), then init(args...)
//   pf::createWith<T>(initialise, args...) new T(), then initialise(object, args...): a member
//                                          function (&T::initWithFile) or a callable taking T*
//                                          (a lambda, for an overloaded init or extra set-up)
//
// The object is made with plain `new`, as everywhere in the platform. The arguments are
// forwarded as given (references stay references, move-only values are moved). When the initialiser returns
// false the object is deleted and the result is null; otherwise its first reference goes to the
// AutoreleasePool (the count stays at 1) and the object is returned, exactly as a hand-written `create()`
// does.
//
// Classes whose constructor (or `init`, or destructor) is protected or private, so that only
// `create()` builds them, grant access once, next to that constructor:
//
//   protected:
//       Toast() = default;
//       friend pf::CreateAccess;
//
// Friendship is not inherited: each such class names it itself. A non-public `initWith...`
// handed to `createWith` as `&T::initWith...` needs nothing more: the `create()` that names it
// has access, and calling through the pointer does not check again.

#include <functional>
#include <type_traits>
#include <utility>

#include "platform/base/Ref.h"

namespace pf {

// The only code that constructs, initialises and deletes through non-public members on behalf
// of create() and createWith().
struct CreateAccess {
    template <typename T>
    static T* construct() {
        return new T();
    }
    template <typename T, typename... Args>
    static bool init(T* object, Args&&... args) {
        return object->init(std::forward<Args>(args)...);
    }
    template <typename T>
    static void destroy(T* object) {
        delete object;
    }
};

template <typename T, typename Initialise, typename... Args>
T* createWith(Initialise&& initialise, Args&&... args) {
    static_assert(std::is_base_of<Ref, T>::value, "create builds reference-counted objects");
    T* object = CreateAccess::construct<T>();
    if (!std::invoke(std::forward<Initialise>(initialise), object, std::forward<Args>(args)...)) {
        CreateAccess::destroy(object);
        return nullptr;
    }
    object->autorelease();
    return object;
}

template <typename T, typename... Args>
T* create(Args&&... args) {
    return createWith<T>(
        [](T* object, auto&&... forwarded) {
            return CreateAccess::init(object, std::forward<decltype(forwarded)>(forwarded)...);
        },
        std::forward<Args>(args)...);
}

}  // namespace pf
