/*
 * Asks the library for the name at each call, keeping no instance.
 */
#include "game/core/ScreenKind.h"

#include "runtime/Runtime.h"

namespace lurkpaw {

std::shared_ptr<runtime::DisplayObject> ScreenKind::create() const {
    return runtime::Runtime::current().library().create(name);
}

}  // namespace lurkpaw
