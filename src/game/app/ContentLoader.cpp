#include "game/app/ContentLoader.h"

#include "runtime/Console.h"

namespace lurkpaw {

ContentLoader::ContentLoader() : contentHolder(runtime::make<runtime::Sprite>()) {
    setClassName("ContentLoader");
    contentHolder->setClassName("contentHolder");
    contentHolder->name = "contentHolder";
    addChild(contentHolder);
}

void ContentLoader::loadObject(const ScreenKind& kind) {
    while (contentHolder->numChildren()) contentHolder->removeChildAt(0);
    // Built off the display, then placed: screens that wire themselves on placement do it now.
    auto screen = kind.create();
    m_debug.show("loading " + kind.name);
    runtime::Console::trace("screen " + kind.name);
    contentHolder->addChild(screen);
}

}  // namespace lurkpaw
